#pragma once
// The game's door to the event-tracking analytics SDK (and the start of the attribution SDK). Events carry their
// properties either as a prepared map of typed values or as one text of name=value pairs joined by "&".

#include <nlohmann/json.hpp>
#include <string>

#include "game/core/Singleton.h"

namespace pawbeat {

class TrackEventManager : public Singleton<TrackEventManager> {
 public:
  // Automatic events on, the tracking SDK started and sharing with attribution, the attribution SDK started
  // (its app token is the setting "attribution.appToken").
  void StartAnalytics();
  std::string GetDistinectId();

  void Track(const std::string& eventName);
  // Properties from "a=1&b=x": every value a text; a piece without "=" rejects the whole event with one error line.
  void Track(const std::string& eventName, const std::string& str);
  void Track(const std::string& eventName, const char* str) { Track(eventName, std::string(str)); }
  void Track(const std::string& eventName, const nlohmann::ordered_json& properties);
  void SetUserData(const std::string& key, const std::string& value);

  // Fills `properties` from a property string; false when a piece has no "=".
  static bool ParseProperties(const std::string& str, nlohmann::ordered_json& properties);
};

}  // namespace pawbeat
