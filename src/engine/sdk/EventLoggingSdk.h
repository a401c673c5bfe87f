#pragma once
// The event-logging analytics stand-in: an asynchronous dependency check (which reports the dependencies
// available on this platform), a default application handle, events with one typed parameter or a parameter
// list, and user properties. Lines land in the analytics sink under sdk "event_logging". The check's callback runs
// on the SDK worker thread; everything else is called on the main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
const char* DependencyStatusName(DependencyStatus status);

// The SDK's application object.
struct EventLoggingApp {
  std::string name;
};

struct EventLoggingParameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;
};

class EventLoggingSdk {
 public:
  // Reports the status on the worker after a short delay ("analytics.dependencySeconds", 0.1).
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  // The default application object once the check reported available, else nullptr.
  static const EventLoggingApp* DefaultInstance();

  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const std::string& parameter, int32_t value);
  static void LogEvent(const std::string& name, const std::string& parameter, int64_t value);
  static void LogEvent(const std::string& name, const std::string& parameter, double value);
  static void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
  static void LogEvent(const std::string& name, const std::vector<EventLoggingParameter>& parameters);
  static void SetUserProperty(const std::string& name, const std::string& value);

  // Makes the next checks report `status` (tests of the unavailable path).
  static void SimulateStatus(DependencyStatus status);
  static void Reset();
};

}  // namespace engine
