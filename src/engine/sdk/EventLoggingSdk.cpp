/*
 * Simulates an event-logging SDK on top of the analytics sink. A dependency check is posted to the
 * SDK worker, and its result decides whether the default application object is handed out. Logging
 * does not depend on that check: events and user properties go straight to the sink, each with an
 * explicit type name. The mutex guards the simulated status and the availability flag, which the
 * worker and the callers share.
 */
#include "engine/sdk/EventLoggingSdk.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/sdk/AnalyticsSink.h"
#include "engine/sdk/SdkRuntime.h"
#include "engine/storage/Settings.h"

namespace engine {
namespace {

constexpr const char* kSdk = "event_logging";

struct LoggingState {
  std::mutex mutex;
  DependencyStatus simulated = DependencyStatus::Available;
  bool available = false;
  EventLoggingApp app{"[DEFAULT]"};
};

LoggingState& State() {
  static LoggingState state;
  return state;
}

void Write(const std::string& event, const nlohmann::ordered_json& props, const nlohmann::ordered_json& types) {
  AnalyticsSink::Append(kSdk, event, props, types);
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "Unknown";
}

void EventLoggingSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  const double delay = Settings::Number(setting::kAnalyticsDependencySeconds);
  DependencyStatus status;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    // Read when the check is requested, so a later SimulateStatus affects only later checks, not
    // one already waiting on the worker.
    status = State().simulated;
  }
  SdkRuntime::Worker().Post(delay, [status, done = std::move(done)] {
    {
      // The flag is set before the callback, so DefaultInstance already gives the right answer
      // inside it. The lock ends first because DefaultInstance takes the same mutex and would
      // deadlock otherwise.
      std::lock_guard<std::mutex> lock(State().mutex);
      State().available = status == DependencyStatus::Available;
    }
    if (done) done(status);
  });
}

const EventLoggingApp* EventLoggingSdk::DefaultInstance() {
  std::lock_guard<std::mutex> lock(State().mutex);
  // The object lives in static storage, so a pointer handed out earlier stays valid after Reset,
  // though new calls then return nullptr.
  return State().available ? &State().app : nullptr;
}

void EventLoggingSdk::LogEvent(const std::string& name) { Write(name, nlohmann::ordered_json::object(), nullptr); }

void EventLoggingSdk::LogEvent(const std::string& name, const std::string& parameter, int32_t value) {
  // The explicit type keeps the overloads apart: 7 is the same JSON number from int32_t or
  // int64_t, but is labelled "int" here and "long" there.
  Write(name, {{parameter, value}}, {{parameter, "int"}});
}

void EventLoggingSdk::LogEvent(const std::string& name, const std::string& parameter, int64_t value) {
  Write(name, {{parameter, value}}, {{parameter, "long"}});
}

void EventLoggingSdk::LogEvent(const std::string& name, const std::string& parameter, double value) {
  Write(name, {{parameter, value}}, {{parameter, "double"}});
}

void EventLoggingSdk::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  Write(name, {{parameter, value}}, {{parameter, "string"}});
}

void EventLoggingSdk::LogEvent(const std::string& name, const std::vector<EventLoggingParameter>& parameters) {
  nlohmann::ordered_json props = nlohmann::ordered_json::object();
  nlohmann::ordered_json types = nlohmann::ordered_json::object();
  // Both objects are filled under the same key, so a repeated name keeps its last value together
  // with that value's type. An empty list logs an event with no properties.
  for (const auto& p : parameters) {
    if (const auto* s = std::get_if<std::string>(&p.value)) {
      props[p.name] = *s;
      types[p.name] = "string";
    } else if (const auto* i = std::get_if<int64_t>(&p.value)) {
      props[p.name] = *i;
      types[p.name] = "long";
    } else {
      props[p.name] = std::get<double>(p.value);
      types[p.name] = "double";
    }
  }
  Write(name, props, types);
}

void EventLoggingSdk::SetUserProperty(const std::string& name, const std::string& value) {
  Write("set_user_property", {{name, value}}, {{name, "string"}});
}

void EventLoggingSdk::SimulateStatus(DependencyStatus status) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().simulated = status;
}

// Does not cancel a check already posted, which could set the flag again; stop the worker first,
// as ResetSdkStandIns does.
void EventLoggingSdk::Reset() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().simulated = DependencyStatus::Available;
  State().available = false;
}

}  // namespace engine
