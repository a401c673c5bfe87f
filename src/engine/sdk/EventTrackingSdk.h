#pragma once
// The event-tracking analytics stand-in: named events with typed properties, user properties, a distinct id per
// installation, and automatic events once started (an install event on the first start, a start event on every
// start). Everything lands in the analytics sink under sdk "event_tracking". Main thread.

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class EventTrackingSdk {
 public:
  // Switches the automatic events on or off (all of them: the stand-in knows install and start).
  static void EnableAutoTrack(bool all);
  static void Start();
  static bool IsStarted();
  // Shares the distinct id with the attribution stand-in (recorded on its start event).
  static void EnableDataSharingWithAttribution(bool enabled);
  // A random id made on first use and kept in the preferences store.
  static std::string DistinctId();
  static void Track(const std::string& event,
                    const nlohmann::ordered_json& properties = nlohmann::ordered_json::object());
  static void UserSet(const std::string& key, const std::string& value);
  static void Reset();
};

}  // namespace engine
