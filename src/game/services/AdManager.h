#pragma once
// The game's single gateway to the advert mediation SDK: starts it, loads one banner, one interstitial and one
// rewarded video, shows rewarded videos for the screens and hands the reward back, paces interstitials at the end of
// runs, shows and hides the banner, and reports every advert outcome to analytics.
//
// Rewarded protocol for a screen: broadcast "OnHandleRewardType" (and optionally "OnHandleRewardParam"), then call
// ShowRewardAd(handler, {}). The handler runs exactly once, in the first frame after the SDK reports the reward of
// a video whose impression it reported; otherwise never.
//
// The SDK reports on its worker thread; those reports are only queued (AdEventInbox) and handled in the per-frame
// step on the main thread, so screens never run reward code inside an SDK callback.

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/sdk/AdMediation.h"
#include "game/core/SceneSingleton.h"
#include "game/services/AdEventInbox.h"

namespace pawbeat {

using OnHandleRewardCallBack = engine::Delegate<void()>;
using FailCallBack = engine::Delegate<void()>;

class AdManager : public SceneSingleton<AdManager> {
 public:
  // Configuration (settings "ads.appId", "ads.rewardId", "ads.bannerId", "ads.interstitialId").
  std::string appId, rewardId, bannerId, interstitialId;
  float intervalTime = 3;
  OnHandleRewardCallBack rewardCallBack;
  OnHandleRewardCallBack interstitialCallBack;
  bool RewardState = false;
  bool InterstitialState = false;
  int RewardGetting = 0;
  float interstitialTime = 0;
  float interWaitTime = 0.5f;
  bool bannerState = false;
  std::string rewardParmas;
  std::string rewardUnlockParam = "null";
  bool forbiddenState = false;
  std::string mobileDevice;

  // Hooks to the screens this service cannot see. openTipPanel opens the tip screen (before "OnHandleTip" is
  // broadcast); takeReviveDieState reports and clears the revive screen's "died" flag; playingTime is the music's
  // playing time in seconds. Unset hooks count as nothing to do, false and 0.
  static inline std::function<void()> openTipPanel;
  static inline std::function<bool()> takeReviveDieState;
  static inline std::function<float()> playingTime;

  // Creation: settings read, message listeners and the per-frame step registered, SDK events routed to the inbox.
  void Init() override;
  // Starts the SDK and the load routine (when the scene starts).
  void InitAds();

  void ShowRewardAd(OnHandleRewardCallBack callBack, FailCallBack failCallBack);
  void ShowIniterstitialAd(OnHandleRewardCallBack callBack);
  void HideBannerAd(bool state);
  void ShowBannerAd();
  bool GetRewardAdReady() const;

  void OnHandleRewardType(std::string type);
  void OnHandleRewardParam(std::string param);

  // The per-frame step: SDK reports first, then the handlers, the interstitial fallback and the cooldown.
  void Update();

 protected:
  void Start() override { InitAds(); }
  void OnDestroy() override;

 private:
  void HandleInitResult(bool success);
  void HandleEvent(const engine::AdEvent& event);
  void HandleRewardedEvent(const engine::AdEvent& event);
  void HandleInterstitialEvent(const engine::AdEvent& event);
  void HandleBannerEvent(const engine::AdEvent& event);
  void StepLoadRoutine(float dt);
  void RequestInterstitial();
  void RequestRewarded();

  std::shared_ptr<AdEventInbox> inbox_ = std::make_shared<AdEventInbox>();
  engine::AdMediation::InitHandler initHandler_;  // runs on the SDK worker: only queues the result
  bool initAdsCalled_ = false;
  int loadStage_ = 0;  // 0 idle, 1 banner requested, 2 interstitial requested, 3 done
  float loadWait_ = 0;
};

}  // namespace pawbeat
