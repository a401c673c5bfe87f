// The advert service's handling of SDK reports, run from its per-frame step on the main thread.

#include "engine/base/Log.h"
#include "game/services/AdManager.h"
#include "game/services/LogEventManager.h"
#include "game/services/TrackDataCtrl.h"
#include "game/services/TrackEventManager.h"

namespace pawbeat {
namespace {

// A report without an "ecpm" entry gives an empty string, so the impression event still goes out,
// ending in a bare "ad_revenue=".
std::string Ecpm(const engine::AdEvent& e) {
  auto it = e.info.find("ecpm");
  return it == e.info.end() ? std::string() : it->second;
}

TrackEventManager* Tracker() { return TrackEventManager::Instance(); }

}  // namespace

// InitAds sends a start event under the same name with the device in it; init_result tells the two
// apart. A failure sends this one event, a success sends ad_mediation_init_success as well.
void AdManager::HandleInitResult(bool success) {
  Tracker()->Track("ad_mediation_init", std::string("init_result=") + (success ? "True" : "False"));
  if (success) Tracker()->Track("ad_mediation_init_success");
}

void AdManager::HandleEvent(const engine::AdEvent& event) {
  switch (event.format) {
    case engine::AdFormat::Rewarded:
      HandleRewardedEvent(event);
      break;
    case engine::AdFormat::Interstitial:
      HandleInterstitialEvent(event);
      break;
    case engine::AdFormat::Banner:
      HandleBannerEvent(event);
      break;
  }
}

// RewardGetting follows one video: the impression sets 1, the reward moves 1 to 2 and raises
// RewardState, and a failure puts it back to 0. Update handles these reports before it looks at
// RewardState, so the screen's handler runs in the same frame as the reward.
void AdManager::HandleRewardedEvent(const engine::AdEvent& e) {
  using T = engine::AdEventType;
  switch (e.type) {
    case T::Loaded:
      Tracker()->Track("ad_reward_request_success");
      break;
    case T::LoadFailed: {
      RewardGetting = 0;
      const std::string props = "error_message=" + engine::AdMapJson(e.error);
      Tracker()->Track("ad_reward_request_fail", props);
      Tracker()->Track("ad_reward_request_1st_fail", props);
      break;
    }
    case T::Impression:
      TrackDataCtrl::Instance()->UpdateRewardShowState(true);
      RewardGetting = 1;
      Tracker()->Track("ad_reward_show", rewardParmas);
      Tracker()->Track("ad_impression", "ad_type=reward&ad_revenue=" + Ecpm(e));
      break;
    case T::Reward:
      TrackDataCtrl::Instance()->UpdateRewardGiven(true);
      LogEventManager::Instance()->TrackRewardShow();
      if (RewardGetting == 1) {  // a reward without its impression grants nothing
        // Leaving 1 means a second Reward report for the same impression grants nothing; the next
        // impression sets 1 again.
        RewardGetting = 2;
        RewardState = true;
        Tracker()->Track("ad_reward_given", rewardParmas);
      }
      break;
    case T::Closed:
      Tracker()->Track("ad_reward_close");
      break;
    case T::ShowFailed:
      RewardGetting = 0;
      // The error goes into the record first, because the post sends the record and then clears
      // it.
      TrackDataCtrl::Instance()->UpdateRewardError(engine::AdMapJson(e.error));
      TrackDataCtrl::Instance()->PostRewardTrack();
      break;
    case T::Clicked:
    case T::LayerFailed:
      break;
  }
}

// ShowFailed and Closed both end the phase by setting InterstitialState, and Update then runs
// interstitialCallBack in the same frame. If the fallback timer got there first, that callback is
// already empty, so the handler does not run a second time.
void AdManager::HandleInterstitialEvent(const engine::AdEvent& e) {
  using T = engine::AdEventType;
  switch (e.type) {
    case T::Loaded:
      Tracker()->Track("ad_inter_request_success");
      break;
    case T::LoadFailed: {
      const std::string json = engine::AdMapJson(e.error);
      engine::Log::Error("interstitial is faile  " + json);
      Tracker()->Track("ad_inter_request_fail", "error_message=" + json);
      Tracker()->Track("ad_inter_request_1st_fail", "error_message=" + json);
      break;
    }
    case T::Impression:
      TrackDataCtrl::Instance()->UpdateInter(true, "null", false);
      Tracker()->Track("ad_impression", "ad_type=inter&ad_revenue=" + Ecpm(e));
      break;
    case T::ShowFailed: {
      InterstitialState = true;
      interWaitTime = 0.5f;
      const std::string json = engine::AdMapJson(e.error);
      engine::Log::Error("fail interstitialFialed is " + json);
      TrackDataCtrl::Instance()->UpdateInterError(json);
      TrackDataCtrl::Instance()->PostInterTrack();
      break;
    }
    case T::Closed:
      // The close must be recorded before the post clears the record. Update posts once more after
      // the handler, which does nothing when no record is pending.
      TrackDataCtrl::Instance()->UpdateInterClose(true);
      TrackDataCtrl::Instance()->PostInterTrack();
      LogEventManager::Instance()->TrackInterShow();
      InterstitialState = true;
      interWaitTime = 0.5f;
      Tracker()->Track("ad_inter_show_success");
      break;
    case T::LayerFailed:
      engine::Log::Error("Institial :" + engine::AdMapJson(e.info) + ":" + engine::AdMapJson(e.error));
      break;
    case T::Clicked:
    case T::Reward:
      break;
  }
}

void AdManager::HandleBannerEvent(const engine::AdEvent& e) {
  if (e.type == engine::AdEventType::Loaded) {
    engine::Log::Info("banner is ok  " + engine::AdMapJson(e.info));
  } else if (e.type == engine::AdEventType::Impression) {
    Tracker()->Track("ad_impression", "ad_type=banner&ad_revenue=" + Ecpm(e));
  }
}

}  // namespace pawbeat
