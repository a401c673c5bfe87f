#pragma once
// The game's door to the event-logging analytics SDK and the attribution SDK's milestone events, and the owner of
// the player's advert test group. Events logged before the SDK is ready wait in a queue that the per-frame step
// drains one event a frame once it is. The SDK's readiness arrives on its worker thread and only sets a flag; the
// per-frame step turns it into InitSuccess.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/sdk/EventLoggingSdk.h"
#include "game/core/SceneSingleton.h"
#include "game/services/LogEventParam.h"

namespace pawbeat {

class LogEventManager : public SceneSingleton<LogEventManager> {
 public:
  bool InitSuccess = false;
  std::queue<LogEventParam> cacheLogQueue;
  int UserStateInfo = 2;
  const engine::EventLoggingApp* app = nullptr;

  // Creation: assigns the advert test group and registers the per-frame step.
  void Init() override;
  // Asks the SDK to check its dependencies (run when the scene starts).
  void CheckDependencies();
  // The per-frame step.
  void Update();

  void LoginEvent(const std::string& name);
  void LoginEvent(const std::string& name, const std::string& paramName, int value);
  void LoginEvent(const std::string& name, const std::string& paramName, int64_t value);
  void LoginEvent(const std::string& name, const std::string& paramName, const std::string& value);
  void LoginEvent(const std::string& name, const char* paramName, const char* value) {
    LoginEvent(name, std::string(paramName), std::string(value));
  }
  void LoginEvent(const std::string& name, const std::vector<LogEventParam>& params);
  void SetUserPerproty(const std::string& name, const std::string& value);

  void TrackDay();
  void TrackPlaySong();
  void TrackInterShow();
  void TrackRewardShow();

  // The draw of a new player's group (1 or 2); tests replace it.
  static inline std::function<int()> drawGroup;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void AssignGroup();
  // LoginEvent(name) and the milestone's attribution token (setting "attribution.tokens.NAME").
  void Milestone(const std::string& name);
  void Replay(const LogEventParam& param);

  // Written by the SDK's worker, read by the per-frame step; shared so a late report outlives this component.
  struct CheckResult {
    std::atomic<bool> reported{false};
    std::atomic<int> status{0};
  };
  std::shared_ptr<CheckResult> check_ = std::make_shared<CheckResult>();
  bool checkHandled_ = false;
};

}  // namespace pawbeat
