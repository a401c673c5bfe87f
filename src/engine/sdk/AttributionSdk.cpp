/*
 * Turns a start call and event tokens into sink lines, gated by one process-wide started flag.
 * Start must succeed before TrackEvent writes anything; a token tracked earlier is logged as an
 * error and lost, not queued for later.
 */
#include "engine/sdk/AttributionSdk.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/sdk/AnalyticsSink.h"

namespace engine {
namespace {

constexpr const char* kSdk = "attribution";

struct AttributionState {
  bool started = false;
};

AttributionState& State() {
  static AttributionState state;
  return state;
}

}  // namespace

void AttributionSdk::Start(const std::string& appToken, const std::string& environment) {
  // A repeated start is ignored even when its token differs, so session_start is written once
  // until Reset.
  if (State().started) return;
  if (appToken.empty()) {
    Log::Error("attribution: no app token; the attribution stand-in stays off");
    return;
  }
  State().started = true;
  AnalyticsSink::Append(kSdk, "session_start", {{"app_token", appToken}, {"environment", environment}});
}

bool AttributionSdk::IsStarted() { return State().started; }

void AttributionSdk::TrackEvent(const std::string& eventToken) {
  if (!State().started) {
    Log::Error("attribution: event " + eventToken + " before the start is dropped");
    return;
  }
  if (eventToken.empty()) {
    Log::Error("attribution: an event without a token is dropped");
    return;
  }
  // The token itself becomes the event name, with no properties.
  AnalyticsSink::Append(kSdk, eventToken, nlohmann::ordered_json::object());
}

void AttributionSdk::Reset() { State() = AttributionState{}; }

}  // namespace engine
