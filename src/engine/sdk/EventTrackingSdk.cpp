/*
 * Sends named events to the sink and adds the automatic ones when Start runs. The flags live in
 * memory and are cleared by Reset, while the distinct id and the installed mark live in
 * Preferences and survive it. EnableAutoTrack has to come before Start, which reads the switch
 * once.
 */
#include "engine/sdk/EventTrackingSdk.h"

#include <cstdio>
#include <random>

#include "engine/sdk/AnalyticsSink.h"
#include "engine/storage/Preferences.h"

namespace engine {
namespace {

constexpr const char* kSdk = "event_tracking";
constexpr const char* kDistinctIdKey = "sdk.event_tracking.distinct_id";
constexpr const char* kInstalledKey = "sdk.event_tracking.installed";

struct TrackingState {
  bool autoTrack = false;
  bool started = false;
  bool sharing = false;
};

TrackingState& State() {
  static TrackingState state;
  return state;
}

std::string NewId() {
  std::random_device device;
  std::mt19937_64 rng(device());
  char text[40];
  // Two 64-bit draws, each padded to 16 hex digits, give 32 characters plus the terminator, which
  // fits the 40-byte buffer.
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(rng()),
                static_cast<unsigned long long>(rng()));
  return text;
}

}  // namespace

void EventTrackingSdk::EnableAutoTrack(bool all) { State().autoTrack = all; }

void EventTrackingSdk::Start() {
  if (State().started) return;
  State().started = true;
  // The started flag is already set, so turning automatic events on later does not bring back the
  // missed ones.
  if (!State().autoTrack) return;
  if (!Preferences::HasKey(kInstalledKey)) {
    // The mark is written only on an automatically tracked start, so a start without tracking does
    // not use up the install event.
    Preferences::SetInt(kInstalledKey, 1);
    Track("app_install");
  }
  Track("app_start", {{"resume_from_background", false}});
}

bool EventTrackingSdk::IsStarted() { return State().started; }

void EventTrackingSdk::EnableDataSharingWithAttribution(bool enabled) { State().sharing = enabled; }

std::string EventTrackingSdk::DistinctId() {
  std::string id = Preferences::GetString(kDistinctIdKey);
  if (id.empty()) {
    id = NewId();
    Preferences::SetString(kDistinctIdKey, id);
  }
  return id;
}

void EventTrackingSdk::Track(const std::string& event, const nlohmann::ordered_json& properties) {
  // Anything but a JSON object, such as null or an array, is replaced by an empty object.
  nlohmann::ordered_json props = properties.is_object() ? properties : nlohmann::ordered_json::object();
  AnalyticsSink::Append(kSdk, event, props);
}

void EventTrackingSdk::UserSet(const std::string& key, const std::string& value) {
  AnalyticsSink::Append(kSdk, "user_set", {{key, value}});
}

void EventTrackingSdk::Reset() { State() = TrackingState{}; }

}  // namespace engine
