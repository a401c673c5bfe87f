#include "game/services/AdManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/storage/Settings.h"
#include "engine/time/Time.h"
#include "game/config/ADConfigManager.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/services/TrackDataCtrl.h"
#include "game/services/TrackEventManager.h"

namespace pawbeat {
namespace {

constexpr const char* kNotReadyTip = "AD not ready!";

FrameUpdateManager::Callback UpdateCallback(AdManager* self) {
  return FrameUpdateManager::Callback::Bind<&AdManager::Update>(self);
}

}  // namespace

void AdManager::Init() {
  if (!IsInstance(this)) return;  // a duplicate component stays inert
  appId = engine::Settings::Text(engine::setting::kAdsAppId);
  rewardId = engine::Settings::Text(engine::setting::kAdsRewardId);
  bannerId = engine::Settings::Text(engine::setting::kAdsBannerId);
  interstitialId = engine::Settings::Text(engine::setting::kAdsInterstitialId);
  MessageManager::AddListener(MessageNames::OnHandleRewardType,
                              MessageManager::CallBack<std::string>::Bind<&AdManager::OnHandleRewardType>(this));
  MessageManager::AddListener(MessageNames::OnHandleRewardParam,
                              MessageManager::CallBack<std::string>::Bind<&AdManager::OnHandleRewardParam>(this));
  FrameUpdateManager::RegisterUpdate(UpdateCallback(this));
  std::shared_ptr<AdEventInbox> inbox = inbox_;
  engine::AdMediation::Instance().SetEventHandler([inbox](const engine::AdEvent& e) { inbox->Push(e); });
  initHandler_ = engine::AdMediation::InitHandler::FromCallable([inbox](bool ok) { inbox->PushInitResult(ok); });
}

void AdManager::OnDestroy() {
  if (IsInstance(this)) {
    engine::AdMediation::Instance().RemoveInitHandler(initHandler_);
    engine::AdMediation::Instance().SetEventHandler(nullptr);
    MessageManager::RemoveListener(MessageNames::OnHandleRewardType,
                                   MessageManager::CallBack<std::string>::Bind<&AdManager::OnHandleRewardType>(this));
    MessageManager::RemoveListener(MessageNames::OnHandleRewardParam,
                                   MessageManager::CallBack<std::string>::Bind<&AdManager::OnHandleRewardParam>(this));
    FrameUpdateManager::RemoveUpdate(UpdateCallback(this));
  }
  SceneSingleton<AdManager>::OnDestroy();
}

void AdManager::InitAds() {
  if (initAdsCalled_) return;
  initAdsCalled_ = true;
  // 1. The start event with the device name.
  TrackEventManager::Instance()->Track("ad_mediation_init", "device_Information=" + mobileDevice);
  // 2. Handler, custom map, delayed loading, initialise.
  engine::AdMediation& sdk = engine::AdMediation::Instance();
  sdk.AddInitHandler(initHandler_);
  sdk.SetCustomMap({{"user_id", TrackEventManager::Instance()->GetDistinectId()}});
  sdk.SetDelayedLoading(true);
  sdk.Initialize(appId);
  // 3. The load routine, without waiting for the result: the banner now, the others in the per-frame step.
  engine::BannerLoadOptions banner;
  banner.position = engine::BannerPosition::BottomCenter;
  banner.width = 320;
  banner.height = 50;
  banner.autoShow = false;
  sdk.LoadBanner(bannerId, "", banner);
  loadStage_ = 1;
  loadWait_ = intervalTime;
}

void AdManager::StepLoadRoutine(float dt) {
  if (loadStage_ == 0 || loadStage_ >= 3) return;
  loadWait_ -= dt;
  if (loadWait_ > 0) return;
  if (loadStage_ == 1) {
    RequestInterstitial();
    loadStage_ = 2;
    loadWait_ = intervalTime;
  } else {
    RequestRewarded();
    loadStage_ = 3;
  }
}

void AdManager::RequestInterstitial() {
  TrackEventManager::Instance()->Track("ad_inter_request");
  TrackEventManager::Instance()->Track("ad_inter_request_1st");
  engine::AdMediation::Instance().LoadInterstitial(interstitialId, {}, {});
}

void AdManager::RequestRewarded() {
  TrackEventManager::Instance()->Track("ad_reward_request");
  TrackEventManager::Instance()->Track("ad_reward_request_1st");
  engine::RewardedLoadOptions options;
  options.userId = "rewardVideo_userId";
  options.customData = "rewardVideo_customData";
  engine::AdMediation::Instance().LoadRewarded(rewardId, options);
}

void AdManager::OnHandleRewardType(std::string type) {
  rewardParmas = std::move(type);
  rewardUnlockParam = "null";
}

void AdManager::OnHandleRewardParam(std::string param) { rewardUnlockParam = std::move(param); }

void AdManager::ShowRewardAd(OnHandleRewardCallBack callBack, FailCallBack failCallBack) {
  TrackDataCtrl* track = TrackDataCtrl::Instance();
  // 1. The pending advert record.
  track->UpdateReward(rewardParmas, rewardUnlockParam, "null", false, false);
  // 2. Adverts switched off for this device.
  if (forbiddenState) {
    if (openTipPanel) openTipPanel();
    MessageManager::BroadMessage(MessageNames::OnHandleTip, std::string(kNotReadyTip));
    return;
  }
  // 3. The handler for this video replaces any that never ran.
  rewardCallBack = callBack;
  TrackEventManager::Instance()->Track("ad_reward_click", rewardParmas);
  // 4. Show when ready.
  engine::AdMediation& sdk = engine::AdMediation::Instance();
  if (sdk.IsRewardedReady(rewardId)) {
    sdk.ShowRewarded(rewardId, "");
    return;
  }
  // 5. Not ready: tell the player, report, and settle a pending revive as declined.
  if (openTipPanel) openTipPanel();
  MessageManager::BroadMessage(MessageNames::OnHandleTip, std::string(kNotReadyTip));
  track->UpdateRewardError("ad not ready");
  track->PostRewardTrack();
  if (rewardParmas == "type=revive" && takeReviveDieState && takeReviveDieState())
    track->UpdateTrackData(false, false, playingTime ? playingTime() : 0.0f);
  if (failCallBack) failCallBack();
}

void AdManager::ShowIniterstitialAd(OnHandleRewardCallBack callBack) {
  TrackDataCtrl* track = TrackDataCtrl::Instance();
  // 1. A new phase and its record.
  InterstitialState = false;
  track->UpdateInter(false, "null", false);
  // 2. Switched off or cooling down: the game goes on at once, the cooldown is not restarted.
  if (forbiddenState || interstitialTime > 0) {
    track->UpdateInterError("10s间隔");
    track->PostInterTrack();
    if (callBack) callBack();
    return;
  }
  // 3. The cooldown starts with the attempt, ready or not.
  interstitialTime = static_cast<float>(ADConfigManager::Instance()->GetAdTime(1));
  interstitialCallBack = callBack;
  TrackEventManager::Instance()->Track("ad_inter_shouldshow");
  // 4. Show, or end the phase now; the fallback ends it after interWaitTime of frames either way.
  interWaitTime = 0.5f;
  engine::AdMediation& sdk = engine::AdMediation::Instance();
  if (sdk.IsInterstitialReady(interstitialId))
    sdk.ShowInterstitial(interstitialId, "");
  else
    InterstitialState = true;
}

void AdManager::HideBannerAd(bool state) {
  if (forbiddenState) return;
  if (state) {
    if (bannerState) engine::AdMediation::Instance().HideBanner(bannerId);
  } else if (bannerState) {
    engine::AdMediation::Instance().DisplayBannerAgain(bannerId);
  } else {
    ShowBannerAd();
  }
}

void AdManager::ShowBannerAd() {
  bannerState = engine::AdMediation::Instance().IsBannerReady(bannerId);
  if (bannerState) engine::AdMediation::Instance().ShowBanner(bannerId, "");
}

bool AdManager::GetRewardAdReady() const {
  return !forbiddenState && engine::AdMediation::Instance().IsRewardedReady(rewardId);
}

void AdManager::Update() {
  const float dt = engine::Time::DeltaTime();
  // SDK reports that arrived since the last frame.
  for (bool ok : inbox_->TakeInitResults()) HandleInitResult(ok);
  for (const engine::AdEvent& e : inbox_->TakeEvents()) HandleEvent(e);
  StepLoadRoutine(dt);
  // 1. The interstitial phase is over: its handler, once.
  if (InterstitialState && interstitialCallBack) {
    InterstitialState = false;
    OnHandleRewardCallBack handler = interstitialCallBack;
    interstitialCallBack = {};
    handler();
    TrackDataCtrl::Instance()->PostInterTrack();
  }
  // 2. A reward was earned: the screen's handler, once.
  if (RewardState && rewardCallBack) {
    RewardState = false;
    OnHandleRewardCallBack handler = rewardCallBack;
    rewardCallBack = {};
    handler();
    TrackDataCtrl::Instance()->PostRewardTrack();
  }
  // 3. The fallback: a phase still open after interWaitTime of frames counts as over.
  if (!InterstitialState && interWaitTime > 0) {
    interWaitTime = std::max(0.0f, interWaitTime - dt);
    if (interWaitTime <= 0) {
      InterstitialState = true;
      interWaitTime = 0.5f;
    }
  }
  // 4. The cooldown.
  if (interstitialTime > 0) interstitialTime = std::max(0.0f, interstitialTime - dt);
}

}  // namespace pawbeat
