#include "app/ScreenBot.h"

#include <algorithm>
#include <cmath>

#include "app/UiScript.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/UiAdOverlay.h"
#include "engine/ui/Button.h"
#include "game/config/SongListManager.h"
#include "game/core/Common.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat::app {
namespace {

// A frame this long is a visible freeze.
constexpr double kSlowFrameSeconds = 0.05;

}  // namespace

ScreenBot::ScreenBot(const AppOptions& options, AutoplayMode mode) : options_(options), bot_(mode) {}

void ScreenBot::Begin() {
  recorder_.Install();
  // Heard from the start: the quit may come before the result screen exists to hear it.
  MessageManager::AddListener(MessageNames::OnHandlePauseState, MessageManager::CallBack<bool>::FromCallable(
                                                                    [this](bool quit) { quitFromPause_ = quit; }));
  UserDataCtrl* user = UserDataCtrl::Instance();
  if (options_.song >= 0) {
    // No song list to pick it from: the song becomes the last one played, unlocked if it was not.
    if (!SongListManager::Instance()->GetSongByID(options_.song)) {
      engine::Log::Info("autoplay: no song " + std::to_string(options_.song) + "; the start-up picks its own");
    } else {
      if (user->GetSongLockType(options_.song) != 1) user->AddSongData(options_.song);
      user->RecordeSongID(options_.song);
    }
  }
  engine::Log::Info("autoplay on the screens: " + options_.autoplay + ", revive " + options_.revive);
}

// The key stays in answered_ while the widget can be tapped, so a button that needs several frames
// to close its screen gets one click. When a call finds it gone the key is dropped, and its next
// showing is answered afresh. A failed press adds no key and can be retried.
bool ScreenBot::Answer(PanelType panel, const std::string& widget, engine::Input& input, UiScript& script) {
  const auto key = std::make_pair(panel, widget);
  if (!UiScript::Tappable(panel, widget)) {
    answered_.erase(key);
    return false;
  }
  if (answered_.count(key) != 0) return false;
  if (!script.Press(panel, widget, input, "autoplay").empty()) return false;
  answered_.insert(key);
  return true;
}

bool ScreenBot::CloseAdvert(engine::Input& input, UiScript& script) {
  if (adverts_ == nullptr) return false;
  for (engine::AdFormat format : {engine::AdFormat::Rewarded, engine::AdFormat::Interstitial}) {
    engine::Button* close = adverts_->CloseButton(format);
    if (close == nullptr || !close->GetGameObject()->ActiveInHierarchy()) continue;
    // A video closed before its reward pays nothing: it is watched to the end, as the bot means to revive.
    // A closed advert may stay up a frame: it is clicked once.
    const bool waiting = format == engine::AdFormat::Rewarded && adverts_->CountdownText() != "Reward earned";
    if (!waiting && closedAdvert_ != format) {
      closedAdvert_ = format;
      script.PressObject(
          *close->GetGameObject(),
          format == engine::AdFormat::Rewarded ? "advert/close (rewarded)" : "advert/close (interstitial)", input,
          "autoplay");
    }
    return true;
  }
  closedAdvert_.reset();
  return false;
}

void ScreenBot::BeforeFrame(engine::Input& input, double deltaSeconds, UiScript& script) {
  bot_.BeforeFrame(input, deltaSeconds);
  UIPanelManager* screens = UIPanelManager::Instance();
  if (screens->IsPanelShown(PanelType::DiedPanel)) dying_ = true;
  if (script.Clicking()) return;
  if (CloseAdvert(input, script)) return;  // an advert on screen takes every touch
  if (screens->IsPanelShown(PanelType::CelebratePanel)) return;

  if (Answer(PanelType::LoadingPanel, "StartBtn", input, script)) return;
  if (screens->IsPanelShown(PanelType::DiedPanel)) {
    const bool newPlayer = UserDataCtrl::Instance()->IsNewPlayer();
    if (options_.revive == "no" && newPlayer && !toldNoGiveUp_) {
      toldNoGiveUp_ = true;  // a new player's revive screen offers no give-up: the free revive is all there is
      engine::Log::Info("autoplay: a new player cannot give up; taking the free revive");
    }
    if (options_.revive == "no" && !newPlayer) {
      Answer(PanelType::DiedPanel, "NoBtn", input, script);
      return;
    }
    if (Answer(PanelType::DiedPanel, "FreeReviveBtn", input, script)) return;
    // The video may still be loading when the screen opens: the bot waits for it, as long as the countdown
    // allows (until the give-up button shows).
    if (AdManager::Instance()->GetRewardAdReady() || UiScript::Tappable(PanelType::DiedPanel, "NoBtn")) {
      Answer(PanelType::DiedPanel, "ReviveBtn", input, script);
    }
    return;
  }
  Answer(PanelType::GamePanel, "StartBtn", input, script);
}

void ScreenBot::AfterFrame(double deltaSeconds) {
  recorder_.AfterFrame(deltaSeconds);
  bot_.AfterFrame(deltaSeconds);
  const GameState state = GameCtrl::Instance()->GameState();
  if (dying_ && !UIPanelManager::Instance()->IsPanelShown(PanelType::DiedPanel) &&
      (state == GameState::GameRevive || IsMovingState(state))) {
    dying_ = false;
  }
  const bool result = UIPanelManager::Instance()->IsPanelShown(PanelType::CelebratePanel);
  // A frame's delta is what the frame before it took. The span opens with the frame after the one that first
  // showed the loading screen: what came before that picture is start-up ("window: first frame shown").
  if (loadingFrames_ >= 2 && !result && progress_.is_null()) {
    largestFrame_ = std::max(largestFrame_, deltaSeconds);
    if (deltaSeconds > kSlowFrameSeconds) ++slowFrames_;
  }
  if (loadingFrames_ > 0 || UIPanelManager::Instance()->IsPanelShown(PanelType::LoadingPanel)) ++loadingFrames_;
  if (result && !atResult_) {
    // The run as the result screen has booked it.
    UserDataCtrl* user = UserDataCtrl::Instance();
    const int song = user->LastSongID();
    const SongList* next = SongListManager::Instance()->GetNextSongByID(song);
    progress_ = nlohmann::ordered_json::object();
    progress_["song"] = song;
    progress_["stars"] = user->GetSongStar(song);
    progress_["best_score"] = user->GetSongScore(song);
    progress_["next_song"] = next ? next->id : -1;
    progress_["next_unlocked"] = next != nullptr && user->GetSongLockType(next->id) == 1;
    progress_["gold_balance"] = user->GoldNum();
    progress_["new_player"] = user->IsNewPlayer();
  }
  atResult_ = result;
}

nlohmann::ordered_json ScreenBot::Report() const {
  PlayerManager* run = PlayerManager::Instance();
  nlohmann::ordered_json out;
  out["song_name"] = run->PlayingSongName;
  out["autoplay"] = options_.autoplay;
  out["result"] = progress_.is_null() || quitFromPause_ ? "quit" : dying_ ? "died" : "finished";
  out["quit_from_pause"] = quitFromPause_;
  out["score"] = run->PlayingScore;
  out["stars"] = run->StarCount;
  out["gold"] = run->PlayingGoldNum;
  out["revives"] = run->ReviveCount;
  out.update(recorder_.Summary(options_.fps));
  out["frames_loading_to_result"] = {{"largest_ms", std::round(largestFrame_ * 1e6) / 1e3}, {"over_50ms", slowFrames_}};
  out["progress"] = progress_.is_null() ? nlohmann::ordered_json::object() : progress_;
  return out;
}

}  // namespace pawbeat::app
