/*
 * Joins the home half and the run half into one screen and carries the steps that need both.
 * Waking binds the two parts, then the panel's own buttons and bus messages; each opening resets
 * both parts and shows the home group. A start swaps the groups, puts the carousel back on the
 * player's own ball, reports the run and sets the game state to running. GameCtrl's state tells a
 * fresh run from a revived one, so it has to be set before the panel opens.
 */
#include "game/ui/screens/run/GamePanel.h"

#include <glm/vec3.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTriggerListener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameCommons.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/core/PanelLinks.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/services/LogEventManager.h"
#include "game/services/TrackDataCtrl.h"
#include "game/services/TrackEventManager.h"
#include "game/ui/ClaimGoldRoute.h"
#include "game/ui/NullSafe.h"
#include "game/ui/ScreenTables.h"

namespace pawbeat {
namespace {

// Gives for example "songname=Moon&enter_type=normal"; the type is whatever OnHandleGameType
// stored last.
std::string SongParams() {
  return "songname=" + PlayerManager::Instance()->PlayingSongName + "&enter_type=" + GamePanel::EnterType;
}

}  // namespace

// The screen lives as long as the app, but a destroyed view must not be called by the bus afterwards.
GamePanel::~GamePanel() { messages_.RemoveAll(); }

void GamePanel::OnAwaken() {
  if (!panelObj || !panelContainer) return;
  static constexpr ButtonSlot<GamePanel> kButtons[] = {
      {Into<&GamePanel::usedBtn>, Call<&GamePanel::OnHandleStart>, Click::Silent},
      {Into<&GamePanel::reviveBtn>, Call<&GamePanel::OnHandleReviveBtn>, Click::Silent},
  };
  static constexpr MessageSlot<GamePanel> kMessages[] = {
      {MessageNames::OnHandleProgress, Call<&GamePanel::OnHandleProgress>},
      {MessageNames::OnHandlePlayDiamondAnimation, Call<&GamePanel::OnHandlePlayDiamondAnimation>},
      {MessageNames::OnHandleGameType, Call<&GamePanel::OnHandleGameType>},
      {MessageNames::OnHandleClaimGold, Call<&GamePanel::OnHandleClaimGold>},
  };
  engine::Transform* hint = panelObj->GetTransform()->Find("GameAnchor/DragHint");
  dragHint = std::make_unique<DragHint>(hint ? hint->GetGameObject() : nullptr);
  if (!messages_.Empty()) return;  // woken once per view
  // Once the parts have registered, messages_ is no longer empty, which is what stops a second
  // waking above. The button table below needs usedBtn and reviveBtn already bound.
  AwakenHome(panelContainer, messages_);
  AwakenRun(panelContainer, messages_);
  WireButtons(*this, kButtons);
  ListenAll(*this, messages_, kMessages);
  // The start area reacts on touch-down, not on release: the run starts under the finger that steers it.
  if (startBtn) {
    engine::EventTriggerListener::Get(startBtn)->OnEventPointerDown = [this](engine::PointerEventData&) {
      OnHandleStart();
    };
  }
  InitPanle();
}

void GamePanel::Dispose() {
  // Listeners go first so that no message can start a new tween while the parts stop theirs; the
  // base comes last because the parts still touch their widgets.
  messages_.RemoveAll();
  DisposeRun();
  DisposeHome();
  BasePanel::Dispose();
}

void GamePanel::InitPanle() {
  InitHome();
  InitRun();
}

void GamePanel::OnOpenPanel() {
  BasePanel::OnOpenPanel();
  if (!panelObj) return;
  ResetGamePanel();
  ReadyAnchorState(true);
  OnHandleRefreshRedPoint();
  TrackEventManager::Instance()->Track("enter_ingame", SongParams());
  if (UserDataCtrl::Instance()->IsNewPlayer()) TrackEventManager::Instance()->Track("rookie_firstpage");
}

void GamePanel::ResetGamePanel() {
  const bool daily = PanelLinks::DailyState;
  const bool revive = GameCtrl::Instance()->GameState() == GameState::GameRevive;
  ResetHome(revive, daily);
  ResetRun(revive, daily);
  CenterItem();
  SetActive(readyObj, true);
}

void GamePanel::ReadyAnchorState(bool state) {
  if (state && dragHint) dragHint->Hide();
  SetActive(startBtn, state);
  SetActive(gameAnchor, !state);
  if (!anchorObj) return;
  // A fade still running would end by hiding the group, even if it has just been shown again.
  // Since the cut may leave it half transparent, the branch below sets the alpha itself.
  if (anchorGroup) engine::TweenManager::Main().Kill(anchorGroup);
  if (state) {
    if (anchorGroup) anchorGroup->SetAlpha(1.0f);
    anchorObj->SetActive(true);
    return;
  }
  if (!anchorGroup) {
    anchorObj->SetActive(false);
    return;
  }
  HomeTweens().Keep(engine::TweenFade(*anchorGroup, 0.0f, 0.5f).OnComplete([this] {
    anchorGroup->SetAlpha(1.0f);
    anchorObj->SetActive(false);
  }));
}

void GamePanel::OnHandleStart() {
  if (movingState) return;
  ReadyAnchorState(false);
  // A resumed run skips the ball choice and the camera move.
  if (GameCtrl::Instance()->GameState() == GameState::GameRevive) {
    movingState = false;
    OnHandleBtnClick();
    return;
  }
  // The carousel may be previewing a ball on offer; the run hops with the player's own, so the tile shows it.
  const int own = UserDataCtrl::Instance()->PlayerID();
  if (selectId != own) OnHandleItemClick(own);
  movingState = true;
  OnHandleBtnClick();
  // movingState stays set until this delegate runs, so a second touch in the meantime returns at
  // the top.
  GameCommons::SetSceneCameraPos(1, engine::Delegate<void()>::FromCallable([this] { movingState = false; }));
}

void GamePanel::OnHandleBtnClick() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  TrackEventManager* track = TrackEventManager::Instance();
  const std::string& song = PlayerManager::Instance()->PlayingSongName;
  // Read before UpdateGameState below overwrites it: a resumed run must not count as a new level
  // start or touch the song list again.
  if (GameCtrl::Instance()->GameState() != GameState::GameRevive) {
    TrackDataCtrl::Instance()->UpdateSongList(song);
    track->Track("level_start", SongParams());
  }
  LogEventManager::Instance()->TrackPlaySong();
  // A fresh run has starCount 0 from ResetRun and hides the counter; a run revived with three
  // stars keeps it.
  SetActive(goldBG, starCount == 3);
  GameCtrl::Instance()->UpdateGameState(GameState::GameRunning);
  SetActive(pauseBtn, !user->IsNewPlayer());
  if (dragHint) dragHint->Begin(user->IsNewPlayer());
  // A new player reports the first song; otherwise TotalGameNum 1 reports the second and 2 the
  // third, and higher counts report none of the three.
  if (user->IsNewPlayer()) {
    track->Track("rookie_firstsong", "songname=" + song);
  } else if (user->TotalGameNum() == 1) {
    track->Track("rookie_secondsong", "songname=" + song);
  } else if (user->TotalGameNum() == 2) {
    track->Track("rookie_thirdsong", "songname=" + song);
  }
  track->Track("tap_to_start", SongParams());
}

void GamePanel::OnHandleProgress(float progress) {
  // The base call updates starCount, so the old value is taken first; the counter is switched on
  // at the step to three, not on each later progress message.
  const int before = starCount;
  GameRunPart::OnHandleProgress(progress);
  if (starCount != before && starCount == 3) SetActive(goldBG, true);
}

void GamePanel::OnHandleReviveBtn() {
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleRewardType, "type=extra_life");
  AdManager::Instance()->ShowRewardAd(OnHandleRewardCallBack::Bind<&GamePanel::OnRewardRevive>(this), {});
}

void GamePanel::OnRewardRevive() {
  SetActive(reviveBtn, false);
  SetActive(reviveTrans, true);
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleFlyState);
  // Comes after the broadcast so that it reads FlyCount with any change the listeners made.
  SetFlyCount();
}

void GamePanel::OnHandlePlayDiamondAnimation() {
  glm::vec3 at;
  if (coinTrans && ProjectBall(*coinTrans, at)) {
    coinTrans->GetTransform()->SetPosition(at);
    EffectManager::Instance()->PlayDiamondEffect(coinTrans->GetTransform(), GoldTarget(), -1, {}, PoolType::UIDiamond);
  }
  // Outside the branch: a ball that can't be projected costs the flight, not the coin.
  UserDataCtrl::Instance()->UpdateGold(1);
  ShowGold();
}

void GamePanel::OnHandleClaimGold(int amount) {
  if (!ClaimGoldRoute::Credits(PanelType::GamePanel)) return;  // the song list over us credits it
  AudioManager::Instance()->PlayOneShot("coin");
  // The credit waits for the coins to land; it must not reach a view that was destroyed meanwhile.
  std::weak_ptr<bool> alive = alive_;
  EffectManager::Instance()->PlayDiamondEffect(
      panelObj ? panelObj->GetTransform() : nullptr, GoldTarget(), 6,
      [this, alive, amount] {
        // The gold belongs to UserDataCtrl, so it is credited even if the panel is gone; just the
        // redraw needs the panel.
        UserDataCtrl::Instance()->UpdateGold(amount);
        if (!alive.expired()) ShowGold();
      },
      PoolType::UIDiamond);
}

void GamePanel::OnHandleGameType(std::string type) { EnterType = std::move(type); }

}  // namespace pawbeat
