/*
 * Shows the current target ball on its own stage and turns its stored percentage into a cover, a
 * text and a set of buttons. Opening refreshes everything from the user data, and a watched video
 * changes that data first and then redraws from it, so the panel keeps no percentage of its own.
 * Claiming stores the new player, closes the screen and, when the claimed target is still full,
 * starts the next one. Closing undoes the camera state and the player shown for the preview.
 */
#include "game/ui/screens/dialogs/RewardPanel.h"

#include <glm/vec2.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/config/PlayerInfoManager.h"
#include "game/core/GameCommons.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/gameplay/PlayerManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/ui/NullSafe.h"
#include "game/ui/ScreenTables.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

// Without a target this gives 0, which reads as not full wherever it is compared with 100.
int Progress() {
  const UnlockPlayer* target = UserDataCtrl::Instance()->LockPlayer();
  return target ? target->progressValue : 0;
}

}  // namespace

// Two of the tweens loop without end and work on raw widget pointers, so they must not outlive the
// view.
RewardPanel::~RewardPanel() { KillTweens(); }

int RewardPanel::RewardPlayerID() {
  const UnlockPlayer* target = UserDataCtrl::Instance()->LockPlayer();
  return target ? target->playerID : -1;
}

void RewardPanel::OnAwaken() {
  if (!panelObj || !panelContainer) return;
  using R = RewardPanel;
  static constexpr WidgetSlot<R> kWidgets[] = {
      {"NoBtn", Into<&R::noBtn>},
      {"ContinueBtn", Into<&R::continueBtn>},
      {"RewardADBtn", Into<&R::rewardADBtn>},
      {"ADProgressBtn", Into<&R::adProgressBtn>},
      {"GiveUpBtn", Into<&R::giveUpBtn>},
      {"ProgressText", Into<&R::progressText>},
      {"GoldNum", Into<&R::goldNum>},
      {"ADProgressTrans", Into<&R::adProgressTrans>},
      {"TipTrans", Into<&R::tipTrans>},
      {"Light", Into<&R::light>},
      {"Mask", Into<&R::mask>},
      {"Stage", Into<&R::stage>},
  };
  static constexpr ButtonSlot<R> kButtons[] = {
      {Into<&R::noBtn>, Call<&R::OnHandleNoBtn>},
      {Into<&R::continueBtn>, Call<&R::OnHandleCloseBtn>},
      {Into<&R::giveUpBtn>, Call<&R::OnHandleCloseBtn>},
      {Into<&R::rewardADBtn>, Call<&R::OnHandleRewardBtn>},
      {Into<&R::adProgressBtn>, Call<&R::OnHandleProgressADBtn>},
  };
  BindWidgets(*this, panelContainer, "RewardPanel", kWidgets);
  WireButtons(*this, kButtons);
  // Comes after the binding, since the decorations start only on widgets that were found.
  InitPanel();
}

void RewardPanel::InitPanel() {
  if (adProgressTrans) {
    engine::ShakeSettings shake;
    shake.duration = 2.0f;
    shake.strength = glm::vec3(5.0f);
    shake.vibrato = 10;
    shake.randomness = 90.0f;
    shake.snapping = false;
    shake.fadeOut = true;
    engine::RectTransform* rect = adProgressTrans;
    shakeTween_ = engine::TweenManager::Main()
                      .Shake([rect] { return rect->AnchoredPosition(); },
                             [rect](const glm::vec2& at) { rect->SetAnchoredPosition(at); }, shake, rect)
                      .SetLoops(-1, engine::LoopType::Restart);
  }
  if (light) {
    // One full turn in 10 seconds, 36 degrees each second. Linear easing and a whole turn make the
    // restart of the loop seamless.
    lightTween_ =
        engine::TweenRotateBy(*light->GetTransform(), {0.0f, 0.0f, 1.0f}, -360.0f, 10.0f, engine::TweenSpace::World)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Restart);
  }
}

// Showing needs the stage widget and does nothing without it; hiding works either way.
void RewardPanel::SetStageState(bool state) {
  if (!state) {
    stage_.Hide();
    return;
  }
  if (!stage) return;
  stage_.Show(stage, {kStagePixels[0], kStagePixels[1], kStageFieldOfView, {kStagePitch, 0.0f, 0.0f}});
  // The cover draws the same picture in its own dark colour: the cat's silhouette, transparent around it.
  if (mask && stage_.Picture()) mask->SetSprite(stage_.Picture());
}

void RewardPanel::OnOpenPanel() {
  BasePanel::OnOpenPanel();
  RefreshPanel();
  AdManager::Instance()->HideBannerAd(false);
}

void RewardPanel::ClosePanel() {
  SetStageState(false);
  BasePanel::ClosePanel();
  GameCommons::SetCameraState(0);
  // The refresh put the reward ball on show, so the player's stored choice is put back here.
  PlayerManager::Instance()->ChangePlayer(UserDataCtrl::Instance()->PlayerID());
  AdManager::Instance()->HideBannerAd(true);
}

void RewardPanel::Dispose() {
  // Stopped before the stage and the base let go of what the tweens are animating.
  KillTweens();
  if (panelObj) stage_.Dispose();
  stage_ = CatStage{};
  BasePanel::Dispose();
}

void RewardPanel::KillTweens() {
  shakeTween_.Kill();
  lightTween_.Kill();
  maskTween_.Kill();
  tipTween_.Kill();
}

void RewardPanel::RefreshPanel() {
  GameCommons::SetCameraState(1);
  SetText(goldNum, std::to_string(UserDataCtrl::Instance()->GoldNum()));
  // Clears a tip left from an earlier opening. It has to precede ShowProgress, which alone decides
  // whether the refusal button is visible.
  SetTipState(false);
  const int playerID = RewardPlayerID();
  // With no target there is nothing to show, so the screen closes itself before the stage is set
  // up.
  if (playerID == -1) {
    UIPanelManager::Instance()->ClosePanel(PanelType::RewardPanel);
    return;
  }
  SetStageState(true);
  PlayerManager::Instance()->ShowRewardPlayer(playerID);
  ShowProgress(Progress());
}

void RewardPanel::ShowProgress(int progress) {
  RefreshMaskProgress(progress);
  SetText(progressText, std::to_string(progress) + "%");
  SetClaimBtnState(progress >= 100);
}

void RewardPanel::RefreshMaskProgress(int progress) {
  if (!mask) return;
  // Stops a fill still running, so that two tweens never drive the same amount; the new one
  // replaces it.
  maskTween_.Kill();
  // The uncovered share is mapped onto the span the cat occupies. At 40 percent hidden is 0.6 and
  // the fill goes to 0.25 + 0.6 * 0.57 = 0.592; at 0 it is 0.82 and at 100 it is 0.25.
  const float hidden = 1.0f - static_cast<float>(progress) * 0.01f;
  maskTween_ = engine::TweenFillAmount(*mask, kCatTop + hidden * (kCatBottom - kCatTop), kFillSeconds);
}

// Switches between two exclusive sets: claim and refuse when full, or cover, continue and progress
// video below that. The give-up button belongs to SetTipState.
void RewardPanel::SetClaimBtnState(bool full) {
  SetActive(rewardADBtn, full);
  SetActive(noBtn, full);
  SetActive(mask, !full);
  SetActive(continueBtn, !full);
  SetActive(adProgressBtn, !full);
}

void RewardPanel::SetTipState(bool state) {
  SetActive(tipTrans, state);
  SetActive(giveUpBtn, state);
  if (!state) return;
  // The give-up button takes over from the first refusal, while the claim button is left as it
  // was, so the ball can still be taken. Passing false does not bring the refusal button back.
  SetActive(noBtn, false);
  if (tipTrans) {
    engine::Transform& tip = *tipTrans->GetTransform();
    tipTween_.Kill();
    // Starts from nothing each time, so the tip pops up again even if an earlier pop was cut
    // short.
    tip.SetLocalScale(glm::vec3(0.0f));
    tipTween_ = engine::TweenScale(tip, 1.0f, 0.2f);
  }
  const int playerID = RewardPlayerID();
  if (playerID != -1) PlayerManager::Instance()->PlayAnimator("Cat_sad", playerID);
}

void RewardPanel::OnHandleCloseBtn() { UIPanelManager::Instance()->ClosePanel(PanelType::RewardPanel); }

// A first refusal only opens the tip; the give-up button it reveals is the one that closes the
// screen.
void RewardPanel::OnHandleNoBtn() { SetTipState(true); }

void RewardPanel::OnHandleProgressADBtn() {
  AdManager* ads = AdManager::Instance();  // made first, so it hears what the video is for
  MessageManager::BroadMessage(MessageNames::OnHandleRewardType, std::string("type=raise_reward"));
  ads->ShowRewardAd(OnHandleRewardCallBack::Bind<&RewardPanel::OnRaiseReward>(this), {});
}

void RewardPanel::OnHandleRewardBtn() {
  AdManager* ads = AdManager::Instance();
  MessageManager::BroadMessage(MessageNames::OnHandleRewardType, std::string("type=claim_reward"));
  // Sent before the video starts, while the target is still the ball being claimed.
  MessageManager::BroadMessage(MessageNames::OnHandleRewardParam, std::to_string(RewardPlayerID()));
  ads->ShowRewardAd(OnHandleRewardCallBack::Bind<&RewardPanel::OnClaimReward>(this), {});
}

void RewardPanel::OnRaiseReward() {
  // The target is read again when the reward arrives, and without one the video changes nothing.
  const int playerID = RewardPlayerID();
  if (playerID == -1) return;
  UserDataCtrl::Instance()->UpdateLockPlayer(playerID);
  PlayerManager::Instance()->ShowRewardPlayer(playerID);
  // Reads the value just raised: 60 becomes 80 and keeps the progress buttons, while 80 becomes
  // 100 and brings up the claim buttons.
  ShowProgress(Progress());
}

void RewardPanel::OnClaimReward() {
  // Kept in a local because the target may be replaced further down.
  const int id = RewardPlayerID();
  if (id == -1) return;
  UserDataCtrl* user = UserDataCtrl::Instance();
  // Stored before the closing, because ClosePanel switches the player to whatever PlayerID()
  // returns. Nothing after the closing touches a widget.
  user->UpdatePlayerID(id);
  UIPanelManager::Instance()->ClosePanel(PanelType::RewardPanel);
  PlayerManager::Instance()->ChangePlayer(id);
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleUpdatePlayerID, id);
  // Recorded before the red point message, so listeners that check the gained balls see this one.
  user->UpdateGainPlayer(id, false);
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleRefreshRedPoint);
  // A target that is missing or below 100 is left alone; only one that is still full is replaced.
  if (Progress() < 100) return;
  // The next target starts from nothing, and the file says so at once: a restart must not find it at 20.
  user->UpdateLockPlayer(PlayerInfoManager::Instance()->GetPlayerID(0));
  if (UnlockPlayer* next = user->LockPlayer()) next->progressValue = 0;
  user->WriteData();
}

}  // namespace pawbeat
