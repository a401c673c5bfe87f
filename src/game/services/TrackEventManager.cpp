/*
 * Passes events, user values and the start-up calls on to the SDKs' static functions and keeps no
 * state of its own. An event's properties arrive either ready as JSON or as one text, which
 * ParseProperties turns into a JSON object before the same SDK call is made. A text it refuses
 * ends in an error line and no event.
 */
#include "game/services/TrackEventManager.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/EventTrackingSdk.h"
#include "engine/storage/Settings.h"

namespace pawbeat {
namespace {

// Splits at every separator; an empty text gives one empty piece, as do neighbouring separators.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    // For "a=1" split at "=", the first round finds 1 and takes "a"; the next starts at 2, finds
    // nothing and takes the rest, "1". After a trailing separator start equals the size, which
    // substr still accepts.
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

void TrackEventManager::StartAnalytics() {
  engine::EventTrackingSdk::EnableAutoTrack(true);
  engine::EventTrackingSdk::Start();
  engine::EventTrackingSdk::EnableDataSharingWithAttribution(true);
  engine::AttributionSdk::Start(engine::Settings::Text(engine::setting::kAttributionAppToken),
                                engine::Settings::Text(engine::setting::kAttributionEnvironment));
}

std::string TrackEventManager::GetDistinectId() { return engine::EventTrackingSdk::DistinctId(); }

void TrackEventManager::Track(const std::string& eventName) { engine::EventTrackingSdk::Track(eventName); }

bool TrackEventManager::ParseProperties(const std::string& str, nlohmann::ordered_json& properties) {
  // The caller's old content is gone even when false is returned, and the pairs before the bad
  // piece stay in.
  properties = nlohmann::ordered_json::object();
  for (const std::string& piece : Split(str, '&')) {
    const std::vector<std::string> parts = Split(piece, '=');
    // An empty text or a trailing "&" yields an empty piece with one part, so it is refused too;
    // "a=" has two parts and stores an empty value.
    if (parts.size() < 2) return false;
    properties[parts[0]] = parts[1];  // a later duplicate overwrites; text after a second "=" is dropped
  }
  return true;
}

void TrackEventManager::Track(const std::string& eventName, const std::string& str) {
  nlohmann::ordered_json properties;
  if (!ParseProperties(str, properties)) {
    engine::Log::Error("TrackEventManager.Track参数错误：" + str);
    return;
  }
  engine::EventTrackingSdk::Track(eventName, properties);
}

void TrackEventManager::Track(const std::string& eventName, const nlohmann::ordered_json& properties) {
  engine::EventTrackingSdk::Track(eventName, properties);
}

void TrackEventManager::SetUserData(const std::string& key, const std::string& value) {
  engine::EventTrackingSdk::UserSet(key, value);
}

}  // namespace pawbeat
