/*
 * Sends analytics events to the event-logging SDK, holding single events back until the SDK
 * reports that its dependencies are available. Init settles the player's test group and registers
 * Update; Start launches the dependency check, whose result reaches Update through the shared
 * check_ record. Once Update has set InitSuccess, the LoginEvent overloads call the SDK directly,
 * and the queued events go back through those same overloads by way of Replay. The Track methods
 * turn player counts into milestone events, which also go to the attribution SDK.
 */
#include "game/services/LogEventManager.h"

#include <cstdlib>
#include <random>

#include "engine/base/Log.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"
#include "game/core/FrameUpdateManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/TrackEventManager.h"

namespace pawbeat {
namespace {

// With the hook set, a result of 1 stays 1 and anything else becomes 2. Otherwise both groups are
// equally likely, as the distribution includes both bounds.
int DrawGroup() {
  if (LogEventManager::drawGroup) return LogEventManager::drawGroup() == 1 ? 1 : 2;
  std::random_device device;
  return std::uniform_int_distribution<int>(1, 2)(device);
}

}  // namespace

void LogEventManager::Init() {
  if (!IsInstance(this)) return;  // a duplicate component does not assign twice
  AssignGroup();
  FrameUpdateManager::RegisterUpdate(FrameUpdateManager::Callback::Bind<&LogEventManager::Update>(this));
}

void LogEventManager::Start() { CheckDependencies(); }

void LogEventManager::OnDestroy() {
  // A duplicate registered nothing in Init, so it has nothing to remove.
  if (IsInstance(this))
    FrameUpdateManager::RemoveUpdate(FrameUpdateManager::Callback::Bind<&LogEventManager::Update>(this));
  SceneSingleton<LogEventManager>::OnDestroy();
}

// The group is drawn once and then read back, so it stays the same between launches. Without
// "nu_open" the player is new: the group is drawn, stored and reported as user data. With
// "nu_open" but no stored group, the player gets 2 without a draw or a report.
void LogEventManager::AssignGroup() {
  if (!engine::Preferences::HasKey("nu_open")) {
    TrackEventManager::Instance()->Track("nu_open");
    engine::Preferences::SetInt("nu_open", 100);
    UserStateInfo = DrawGroup();
    engine::Preferences::SetInt("Zandrel108", UserStateInfo);
    TrackEventManager::Instance()->SetUserData("abtest_skinunlock", UserStateInfo == 1 ? "onereward" : "normal");
  } else if (!engine::Preferences::HasKey("Zandrel108")) {
    UserStateInfo = 2;
    engine::Preferences::SetInt("Zandrel108", UserStateInfo);
  } else {
    UserStateInfo = engine::Preferences::GetInt("Zandrel108", 2);
  }
}

void LogEventManager::CheckDependencies() {
  // The continuation runs on the SDK's worker: it only records the status for the per-frame step.
  std::shared_ptr<CheckResult> check = check_;
  engine::EventLoggingSdk::CheckAndFixDependenciesAsync([check](engine::DependencyStatus s) {
    // The status is stored before the flag, so once Update sees reported as true it also reads the
    // matching status.
    check->status.store(static_cast<int>(s));
    check->reported.store(true);
  });
}

void LogEventManager::Update() {
  if (!checkHandled_ && check_->reported.load()) {
    checkHandled_ = true;
    const auto status = static_cast<engine::DependencyStatus>(check_->status.load());
    if (status == engine::DependencyStatus::Available) {
      app = engine::EventLoggingSdk::DefaultInstance();
      InitSuccess = true;
    } else {
      engine::Log::Error(std::string("Could not resolve all event-logging dependencies: ") +
                         engine::DependencyStatusName(status));
    }
  }
  if (InitSuccess && !cacheLogQueue.empty()) {
    // The event is copied out and popped before it is replayed. InitSuccess is true here, so
    // Replay reaches the SDK instead of queueing the event again. The first one leaves in the very
    // frame that sets InitSuccess, while an event logged directly can overtake those still
    // waiting.
    LogEventParam param = cacheLogQueue.front();
    cacheLogQueue.pop();
    Replay(param);
  }
}

// The casts choose the LoginEvent overload, so each value leaves with the type it was logged with.
// For example, LoginEvent("x") queues the text "1" with type 2, which comes back here as the int
// 1.
void LogEventManager::Replay(const LogEventParam& p) {
  switch (p.type) {
    case 0:
      LoginEvent(p.evenetName, p.paramName, p.paramValue);
      break;
    case 1:
      LoginEvent(p.evenetName, p.paramName, static_cast<int64_t>(std::strtoll(p.paramValue.c_str(), nullptr, 10)));
      break;
    default:
      LoginEvent(p.evenetName, p.paramName, static_cast<int>(std::strtol(p.paramValue.c_str(), nullptr, 10)));
      break;
  }
}

void LogEventManager::LoginEvent(const std::string& name) { LoginEvent(name, name, 1); }

void LogEventManager::LoginEvent(const std::string& name, const std::string& paramName, int value) {
  if (InitSuccess) {
    engine::EventLoggingSdk::LogEvent(name, paramName, static_cast<int32_t>(value));
    return;
  }
  LogEventParam param(paramName, std::to_string(value), 2);
  param.evenetName = name;
  cacheLogQueue.push(param);
}

void LogEventManager::LoginEvent(const std::string& name, const std::string& paramName, int64_t value) {
  if (InitSuccess) {
    engine::EventLoggingSdk::LogEvent(name, paramName, value);
    return;
  }
  LogEventParam param(paramName, std::to_string(value), 1);
  param.evenetName = name;
  cacheLogQueue.push(param);
}

void LogEventManager::LoginEvent(const std::string& name, const std::string& paramName, const std::string& value) {
  if (InitSuccess) {
    engine::EventLoggingSdk::LogEvent(name, paramName, value);
    return;
  }
  LogEventParam param(paramName, value, 0);
  param.evenetName = name;
  cacheLogQueue.push(param);
}

void LogEventManager::LoginEvent(const std::string& name, const std::vector<LogEventParam>& params) {
  if (!InitSuccess) return;  // lists are not queued
  std::vector<engine::EventLoggingParameter> list;
  list.reserve(params.size());
  for (const LogEventParam& p : params) {
    engine::EventLoggingParameter out{p.paramName, p.paramValue};
    // In a list, type 2 is parsed as a double, so "1.5" stays 1.5; Replay reads the same type as
    // an integer.
    if (p.type == 2)
      out.value = std::strtod(p.paramValue.c_str(), nullptr);
    else if (p.type == 1)
      out.value = static_cast<int64_t>(std::strtoll(p.paramValue.c_str(), nullptr, 10));
    list.push_back(std::move(out));
  }
  engine::EventLoggingSdk::LogEvent(name, list);
}

void LogEventManager::SetUserPerproty(const std::string& name, const std::string& value) {
  if (!InitSuccess) return;
  engine::EventLoggingSdk::SetUserProperty(name, value);
}

// The attribution event does not depend on InitSuccess: it is sent at once even when the analytics
// event has to wait in the queue.
void LogEventManager::Milestone(const std::string& name) {
  LoginEvent(name);
  engine::AttributionSdk::TrackEvent(engine::Settings::TableText(engine::setting::kAttributionTokens, name));
}

void LogEventManager::TrackDay() {
  const int d = UserDataCtrl::Instance()->DiffDay();
  if (d == 2 || d == 3 || d == 7) Milestone("vl_open_day_" + std::to_string(d));
}

// The count must equal a milestone, not just reach it: 5 sends "vl_play_song_5", while 4 and 6
// send nothing. The other Track methods test the same way.
void LogEventManager::TrackPlaySong() {
  const int n = UserDataCtrl::Instance()->UpdatePlaySongCount();
  if (n == 3 || n == 5 || n == 10 || n == 15 || n == 20) Milestone("vl_play_song_" + std::to_string(n));
}

void LogEventManager::TrackInterShow() {
  const int n = UserDataCtrl::Instance()->UpdateInterShowCount();
  if (n == 1 || n == 3 || n == 5 || n == 10 || n == 15 || n == 20)
    Milestone("vl_inter_show_success_" + std::to_string(n));
}

// HandleRewardedEvent calls this for every Reward report, before it checks for the impression, so
// the count is independent of whether the reward is granted.
void LogEventManager::TrackRewardShow() {
  const int n = UserDataCtrl::Instance()->UpdateRewardShowCount();
  if (n == 1 || n == 3 || n == 5 || n == 10 || n == 15 || n == 20)
    Milestone("vl_reward_show_success_" + std::to_string(n));
}

}  // namespace pawbeat
