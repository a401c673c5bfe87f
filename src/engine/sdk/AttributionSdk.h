#pragma once
// The attribution stand-in: started once with the app token, then one line per tracked event token in the
// analytics sink under sdk "attribution". Events before the start are dropped with one line. Main thread.

#include <string>

namespace engine {

class AttributionSdk {
 public:
  static void Start(const std::string& appToken, const std::string& environment);
  static bool IsStarted();
  static void TrackEvent(const std::string& eventToken);
  static void Reset();
};

}  // namespace engine
