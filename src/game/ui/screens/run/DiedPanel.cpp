/*
 * Runs the countdown, the plea and the choice between reviving and giving up. One timer drives the
 * ring, the number, the cakes and the change of plea, and its end gives up for a player who is not
 * new. A video and a lost focus can each hold that timer, and it resumes only when neither does.
 * Both ways out close the screen before they change the game state, and DieState marks a revive
 * that is still undecided.
 */
#include "game/ui/screens/run/DiedPanel.h"

#include <algorithm>
#include <sstream>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/AdMediation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameCommons.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/core/PanelLinks.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/presentation/AudioManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/services/TrackDataCtrl.h"
#include "game/services/TrackEventManager.h"
#include "game/ui/NullSafe.h"
#include "game/ui/ScreenTables.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/run/GamePanel.h"

namespace pawbeat {
namespace {

std::string SongName() { return PlayerManager::Instance()->PlayingSongName; }
float MusicTime() { return AudioManager::Instance()->PlayingTime(); }

}  // namespace

void DiedPanel::OnAwaken() {
  if (!panelContainer) return;
  static constexpr WidgetSlot<DiedPanel> kWidgets[] = {
      {"Time", Into<&DiedPanel::timeText>},
      {"TipText", Into<&DiedPanel::tipText>},
      {"TipTrans", Into<&DiedPanel::tipTrans>},
      {"CakeTrans", Into<&DiedPanel::cakeTrans>},
      {"FillImage", Into<&DiedPanel::fillImage>},
      {"Circle", Into<&DiedPanel::circle>},
      {"ReviveBtn", Into<&DiedPanel::reviveBtn>},
      {"NoBtn", Into<&DiedPanel::noBtn>},
      {"FreeReviveBtn", Into<&DiedPanel::freeReviveBtn>},
      {"Stage", Into<&DiedPanel::stage_>},
  };
  // Routed through DiedLogic, which calls the matching handler below.
  static constexpr ButtonSlot<DiedPanel> kButtons[] = {
      {Into<&DiedPanel::reviveBtn>, PanelBtnType::DiePanel_RestartBtn},
      {Into<&DiedPanel::noBtn>, PanelBtnType::DiePanel_NoBtn},
      {Into<&DiedPanel::freeReviveBtn>, PanelBtnType::DiePanel_VIPBtn},
  };
  BindWidgets(*this, panelContainer, "DiedPanel", kWidgets);
  WireButtons(*this, kButtons);
}

void DiedPanel::OnOpenPanel() {
  BasePanel::OnOpenPanel();
  DieState = true;
  GameCommons::SetCameraState(3);
  if (stage_) {
    catStage_.Show(stage_, kStageView);
    // Only the stage draws the cat: the display camera's own picture would lie under the backdrop.
    if (catStage_.Made() && GameCommons::DisplayCamera) GameCommons::DisplayCamera->SetEnabled(false);
  }
  Refresh();
  AdManager::Instance()->HideBannerAd(false);
  TrackEventManager::Instance()->Track("enter_revive", "songname=" + SongName());
}

void DiedPanel::Refresh() {
  // Zeroed so that PlayAnimation(1) is not skipped as a repeat of the state the last opening left
  // behind.
  sadState = 0;
  SetActive(noBtn, false);
  PlayAnimation(1);
  // A countdown still running is kept, so a second Refresh neither restarts the ring nor runs two
  // timers at once.
  if (!timer || timer->isDone()) {
    timer =
        Timer::Register(static_cast<float>(TimeDown), Timer::CompleteCallback::Bind<&DiedPanel::OnTimerComplete>(this),
                        Timer::UpdateCallback::Bind<&DiedPanel::OnTimerUpdate>(this), false, false);
  }
  videoShowing_ = false;
  const bool newPlayer = UserDataCtrl::Instance()->IsNewPlayer();
  SetActive(circle, !newPlayer);
  SetActive(reviveBtn, !newPlayer);
  SetActive(freeReviveBtn, newPlayer);
  if (cakeTrans) {
    cakeTrans->GetGameObject()->SetActive(PanelLinks::DailyState);
    // OnTimerUpdate switches the cakes off one by one, so they all come back here.
    for (int i = 0; i < cakeTrans->ChildCount(); ++i) cakeTrans->GetChild(i)->GetGameObject()->SetActive(true);
  }
}

void DiedPanel::OnTimerUpdate(float t) {
  if (fillImage) fillImage->SetFillAmount((static_cast<float>(TimeDown) - t) / static_cast<float>(TimeDown));
  // Counted in tenths of a second. At t = 2.0 the ring is 0.6 full, k is 20, the number shows 5 -
  // 2 = 3 and the cake at index 1 goes; the one at index 0 went at t = 1.0.
  const int k = static_cast<int>(t * static_cast<float>(TEN));
  const int shown = TimeDown - k / TEN;
  if (timeText) timeText->SetText(std::to_string(shown));
  if (PanelLinks::DailyState && k > 9 && cakeTrans) {
    const int index = k / TEN - 1;
    if (index < cakeTrans->ChildCount()) cakeTrans->GetChild(index)->GetGameObject()->SetActive(false);
  }
  // The number stays at 3 for a whole second. PlayAnimation(2) sets sadState to 2, so the block
  // runs once per countdown and not on every frame of that second.
  if (shown == 3 && sadState != 2) {
    SetActive(noBtn, !UserDataCtrl::Instance()->IsNewPlayer());
    if (Player* ball = PlayerManager::Instance()->player) ball->PlayAnimator("Cat_cry");
    PlayAnimation(2);
  }
}

// A new player is not made to give up: the countdown ends and the screen waits for the free
// revive.
void DiedPanel::OnTimerComplete() {
  if (!UserDataCtrl::Instance()->IsNewPlayer()) OnHandleNoBtn();
}

void DiedPanel::PlayAnimation(int state) {
  if (state == sadState) return;
  sadState = state;
  // Stops the tween of the last plea, whose completion would otherwise start another scale tween
  // over the new one.
  aniTween.Kill();
  if (!tipTrans) return;
  const bool daily = PanelLinks::DailyState;
  if (state == 1) {
    tipTrans->SetLocalScale(glm::vec3(0.0f));
    if (tipText) tipText->SetTemplateText(daily ? dailyStr1 : sadStr);
    aniTween = engine::TweenScale(*tipTrans, 1.0f, 0.2f).SetEase(engine::Ease::Linear);
  } else if (state == 2) {
    engine::Transform* trans = tipTrans;
    engine::Text* text = tipText;
    const std::string plea = daily ? dailyStr2 : cryStr;
    // The words change while the tip is smallest: it shrinks to 0.2, swaps the text and grows back
    // to 1.0, each way taking 0.2 seconds. The second tween is stored in aniTween as well, so a
    // Kill reaches whichever of the two is running.
    aniTween = engine::TweenScale(*trans, 0.2f, 0.2f).OnComplete([this, trans, text, plea] {
      if (text) text->SetTemplateText(plea);
      aniTween = engine::TweenScale(*trans, 1.0f, 0.2f);
    });
  }
}

void DiedPanel::OnHandleFreeReviveBtn() {
  TrackDataCtrl::Instance()->UpdateTrackData(false, false, MusicTime());
  AudioManager::Instance()->PlayOneShot("btn");
  Revive();
}

void DiedPanel::OnHandleReviveBtn() {
  AudioManager::Instance()->PlayOneShot("btn");
  TrackEventManager::Instance()->Track("click_revive", "songname=" + SongName());
  MessageManager::BroadMessage(MessageNames::OnHandleRewardType, std::string("type=revive"));
  AdManager::Instance()->ShowRewardAd(OnHandleRewardCallBack::Bind<&DiedPanel::OnReviveReward>(this), {});
  // Asked after the request, because the video may not have started; videoShowing_ is then false
  // and the countdown keeps running.
  videoShowing_ = engine::AdMediation::Instance().IsShowing(engine::AdFormat::Rewarded);
  if (videoShowing_) Timer::Pause(timer);
}

void DiedPanel::OnUpdaten() {
  if (!videoShowing_ || engine::AdMediation::Instance().IsShowing(engine::AdFormat::Rewarded)) return;
  // Gone without a reward (one that came is handled in this frame or the next): the countdown goes on.
  videoShowing_ = false;
  if (!focusLost_) Timer::Resume(timer);
}

// Repeated reports of the same state are dropped. If the focus returns while a video is still
// marked as showing, the timer stays held and OnUpdaten resumes it later.
void DiedPanel::HoldForFocus(bool lost) {
  if (lost == focusLost_) return;
  focusLost_ = lost;
  if (lost) {
    Timer::Pause(timer);
  } else if (!videoShowing_) {
    Timer::Resume(timer);
  }
}

void DiedPanel::OnReviveReward() {
  // A reward that arrives after the run was given up must not bring back a run that has ended.
  if (!IsShown()) return;
  TrackDataCtrl::Instance()->UpdateTrackData(true, true, MusicTime());
  GamePanel::EnterType = "revive";
  TrackEventManager::Instance()->Track("revive_success", "songname=" + SongName());
  Revive();
}

void DiedPanel::Revive() {
  // The screen closes first, so that the camera state is put back and the cat's stage hidden
  // before the run goes on.
  UIPanelManager::Instance()->ClosePanel(PanelType::DiedPanel);
  GameCtrl::Instance()->UpdateGameState(GameState::GameRevive);
}

void DiedPanel::OnHandleNoBtn() {
  PlayerManager* run = PlayerManager::Instance();
  AudioManager::Instance()->PlayOneShot("btn");
  std::ostringstream finish;
  finish << MusicTime();
  TrackEventManager::Instance()->Track(
      "give_up", "giveup_type=revive&songname=" + SongName() + "&revive_num=" + std::to_string(run->ReviveCount) +
                     "&finish_time=" + finish.str() + "&star_num=" + std::to_string(run->StarCount));
  TrackDataCtrl* track = TrackDataCtrl::Instance();
  // A revive still pending is recorded as declined before the final result. Clearing the flag
  // keeps the callback DiedLogic gave to AdManager from reporting it a second time.
  if (DieState) {
    DieState = false;
    track->UpdateTrackData(false, false, MusicTime());
  }
  track->UpdateTrackData(false, false, MusicTime(), run->StarCount, 0, false);
  UIPanelManager::Instance()->ClosePanel(PanelType::DiedPanel);
  UserDataCtrl* user = UserDataCtrl::Instance();
  // A daily run only goes through UpdateTotalGameNum; its stars and score are not passed to the
  // song's record.
  if (PanelLinks::DailyState) {
    user->UpdateTotalGameNum();
  } else {
    user->UpdateSongData(run->ToPalyMp3ID, run->StarCount, run->PlayingScore);
  }
  GameCtrl::Instance()->UpdateGameState(GameState::GameEnd);
}

// Undoes what OnOpenPanel set up: the flag, the cat's stage, the camera state and the hidden
// banner. The timer is cancelled so that OnTimerComplete cannot give up a run whose fate is
// already decided.
void DiedPanel::ClosePanel() {
  DieState = false;
  catStage_.Hide();
  GameCommons::SetCameraState(0);
  Timer::Cancel(timer);
  timer.reset();
  videoShowing_ = false;
  BasePanel::ClosePanel();
  AdManager::Instance()->HideBannerAd(true);
}

void DiedPanel::Dispose() {
  // The timer and the tween both call back into this panel, so they must stop before it goes away.
  Timer::Cancel(timer);
  timer.reset();
  aniTween.Kill();
  if (panelObj) catStage_.Dispose();
  catStage_ = CatStage{};
  BasePanel::Dispose();
}

}  // namespace pawbeat
