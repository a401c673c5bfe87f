#include "game/ui/screens/run/GamePanel.h"

#include <algorithm>
#include <glm/vec3.hpp>

#include "engine/base/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTriggerListener.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/config/ColorListManager.h"
#include "game/config/ColorParse.h"
#include "game/config/PlayerInfoManager.h"
#include "game/core/GameCommons.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/core/MessageSubscriptions.h"
#include "game/core/PanelLinks.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CatIcons.h"
#include "game/presentation/EffectManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/services/LogEventManager.h"
#include "game/services/TrackDataCtrl.h"
#include "game/services/TrackEventManager.h"
#include "game/ui/ClaimGoldRoute.h"
#include "game/ui/NullSafe.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/RedDots.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

void SetText(engine::Text* text, std::string value) {
  if (text) text->SetText(std::move(value));
}

void Sound(const char* name) { AudioManager::Instance()->PlayOneShot(name); }

std::string SongParams() {
  return "songname=" + PlayerManager::Instance()->PlayingSongName + "&enter_type=" + GamePanel::EnterType;
}

// Lock types of the ball table, as their parts add up.
constexpr int kFreeLock = 0;
constexpr int kGoldLock = 1;
constexpr int kVideoLock = 2;
constexpr int kGoldOrVideoLock = 3;
constexpr float kCarouselFirstX = 44.0f;  // the first ball's centre; the third sits in the middle of the screen

}  // namespace

GamePanel::~GamePanel() { RemoveMessages(); }

template <typename T>
T* GamePanel::Widget(const char* name) const {
  return panelContainer ? panelContainer->Get<T>(name) : nullptr;
}

void GamePanel::WireButton(engine::Button* button, void (GamePanel::*handler)(), bool sound) {
  if (!button) return;
  button->AddListener([this, handler, sound] {
    if (sound) Sound("btn");
    (this->*handler)();
  });
}

void GamePanel::OnAwaken() {
  if (!panelObj || !panelContainer) return;
  startBtn = Widget<engine::GameObject>("StartBtn");
  engine::Transform* hint = panelObj->GetTransform()->Find("GameAnchor/DragHint");
  dragHint = std::make_unique<DragHint>(hint ? hint->GetGameObject() : nullptr);
  anchorObj = Widget<engine::GameObject>("Anchor");
  anchorGroup = Widget<engine::CanvasGroup>("Anchor");
  gameAnchor = Widget<engine::GameObject>("GameAnchor");
  readyObj = Widget<engine::GameObject>("ReadyObj");
  signObj = Widget<engine::GameObject>("Sign");
  goldBG = Widget<engine::GameObject>("GoldBG");
  characterList = Widget<engine::GameObject>("CharacterList");
  usedBtn = Widget<engine::GameObject>("UsedBtn");
  useBtn = Widget<engine::Button>("UseBtn");
  useGoldBtn = Widget<engine::Button>("UseGoldBtn");
  useADBtn = Widget<engine::Button>("UseADBtn");
  backBtn = Widget<engine::Button>("BackBtn");
  characterBtn = Widget<engine::Button>("CharacterBtn");
  songBtn = Widget<engine::Button>("SongBtn");
  settingBtn = Widget<engine::Button>("SettingBtn");
  pauseBtn = Widget<engine::Button>("PauseBtn");
  closeBtn = Widget<engine::Button>("CloseBtn");
  rewardBtn = Widget<engine::Button>("RewardBtn");
  signBtn = Widget<engine::Button>("SignBtn");
  dailyBtn = Widget<engine::Button>("DailyBtn");
  reviveBtn = Widget<engine::Button>("ReviveBtn");
  hitText = Widget<engine::Text>("HitText");
  songName = Widget<engine::Text>("SongName");
  goldNum = Widget<engine::Text>("GoldNum");
  scoreText = Widget<engine::Text>("Score");
  costText = Widget<engine::Text>("Cost");
  adTimesText = Widget<engine::Text>("ADTimes");
  cakeCount = Widget<engine::Text>("CakeCount");
  tipImage = Widget<engine::Image>("TipImage");
  tipGroup = Widget<engine::CanvasGroup>("TipImage");
  progressImage = Widget<engine::Image>("Progress");
  lvProgressImage = Widget<engine::Image>("Progress1");
  invicibleImage = Widget<engine::Image>("InvicibleImage");
  shopPoint = Widget<engine::Image>("ShopPoint");
  signPoint = Widget<engine::Image>("SignPoint");
  dailyPoint = Widget<engine::Image>("DailyPoint");
  boxImage = Widget<engine::Image>("Box");
  songNameBG = Widget<engine::Image>("SongNameBG");
  handleTrans = Widget<engine::RectTransform>("Handle");
  starTrans = Widget<engine::RectTransform>("StarTrans");
  coinTrans = Widget<engine::RectTransform>("CoinTrans");
  flyStar = Widget<engine::RectTransform>("FlyStar");
  flyCake = Widget<engine::RectTransform>("FlyCake");
  cakeTrans = Widget<engine::RectTransform>("CakeTrans");
  dailyTip = Widget<engine::RectTransform>("DailyTip");
  contentTrans = Widget<engine::RectTransform>("Content");
  progressTrans = Widget<engine::RectTransform>("ProgressTrans");
  rewardTrans = Widget<engine::RectTransform>("RewardTrans");
  giftTrans = Widget<engine::RectTransform>("GiftTrans");
  reviveTrans = Widget<engine::RectTransform>("ReviveTrans");
  invicibleTrans = Widget<engine::RectTransform>("InvicibleTrans");
  adTrans = Widget<engine::RectTransform>("AD");
  perfectAni = Widget<engine::Animator>("PerfectAni");

  WireButton(songBtn, &GamePanel::OnHandleSongBtn);
  WireButton(settingBtn, &GamePanel::OnHandleSettingBtn);
  WireButton(pauseBtn, &GamePanel::OnHandlePauseBtn);
  WireButton(closeBtn, &GamePanel::OnHandleCloseBtn, false);
  if (goldBG) WireButton(goldBG->GetComponent<engine::Button>(), &GamePanel::OnHandleGoldBtn);
  WireButton(dailyBtn, &GamePanel::OnHandleDailyBtn);
  WireButton(signBtn, &GamePanel::OnHandleSignBtn);
  WireButton(rewardBtn, &GamePanel::OnHandleRewardBtn);
  if (characterBtn) {
    characterBtn->AddListener([this] {
      Sound("btn");
      SetCharacterObjState(true);
    });
  }
  if (backBtn) {
    backBtn->AddListener([this] {
      Sound("btn");
      SetCharacterObjState(false);
    });
  }
  WireButton(useBtn, &GamePanel::OnHandleUseBtn, false);  // it plays its own two sounds
  WireButton(useGoldBtn, &GamePanel::OnHandleUseGoldBtn);
  WireButton(useADBtn, &GamePanel::OnHandleUseADBtn);
  WireButton(reviveBtn, &GamePanel::OnHandleReviveBtn, false);
  if (usedBtn) WireButton(usedBtn->GetComponent<engine::Button>(), &GamePanel::OnHandleStart, false);
  // The start area reacts on touch-down, not on release: the run starts under the finger that steers it.
  if (startBtn) {
    engine::EventTriggerListener::Get(startBtn)->OnEventPointerDown = [this](engine::PointerEventData&) {
      OnHandleStart();
    };
  }
  RegisterMessages();
  InitPanle();
}

void GamePanel::RegisterMessages() {
  if (!messages_.Empty()) return;
  using MM = MessageManager;
  MessageSubscriptions& m = messages_;
  m.Listen(MessageNames::OnHandleHit, MM::CallBack<int>::Bind<&GamePanel::OnHandleHit>(this));
  m.Listen(MessageNames::OnHandleProgress, MM::CallBack<float>::Bind<&GamePanel::OnHandleProgress>(this));
  m.Listen(MessageNames::OnHandleScore, MM::CallBack<>::Bind<&GamePanel::OnHandleScore>(this));
  m.Listen(MessageNames::OnHandlePlayDiamondAnimation,
           MM::CallBack<>::Bind<&GamePanel::OnHandlePlayDiamondAnimation>(this));
  m.Listen(MessageNames::OnHandleGameType, MM::CallBack<std::string>::Bind<&GamePanel::OnHandleGameType>(this));
  m.Listen(MessageNames::OnHandleClaimGold, MM::CallBack<int>::Bind<&GamePanel::OnHandleClaimGold>(this));
  m.Listen(MessageNames::OnHandleUpdatePlayerID, MM::CallBack<int>::Bind<&GamePanel::OnHandleUpdatePlayerID>(this));
  m.Listen(MessageNames::OnHandleFlyCount, MM::CallBack<int>::Bind<&GamePanel::OnHandleFlyCount>(this));
  m.Listen(MessageNames::OnHandleInvicibleProgress,
           MM::CallBack<float>::Bind<&GamePanel::OnHandleInvicibleProgress>(this));
  m.Listen(MessageNames::OnHandleGoldMessage, MM::CallBack<>::Bind<&GamePanel::OnHandleGoldMessage>(this));
  m.Listen(MessageNames::OnHandleCakeMessage, MM::CallBack<int>::Bind<&GamePanel::OnHandleCakeMessage>(this));
  m.Listen(MessageNames::OnHandleRefreshRedPoint, MM::CallBack<>::Bind<&GamePanel::OnHandleRefreshRedPoint>(this));
  // A sign-in changes the sign-in dot.
  m.Listen(MessageNames::OnHandleSignMessage, MM::CallBack<>::Bind<&GamePanel::OnHandleRefreshRedPoint>(this));
}

// The screen lives as long as the app, but a destroyed view must not be called by the bus afterwards.
void GamePanel::RemoveMessages() { messages_.RemoveAll(); }

void GamePanel::Dispose() {
  RemoveMessages();
  if (dragHint) dragHint->Hide();
  KillTweens();
  itemArr.clear();
  BasePanel::Dispose();
}

engine::Tween GamePanel::Keep(engine::Tween tween) {
  std::erase_if(tweens_, [](const engine::Tween& t) { return !t.IsActive(); });
  tweens_.push_back(tween);
  return tween;
}

void GamePanel::KillTweens() {
  for (engine::Tween& tween : tweens_) tween.Kill();
  tweens_.clear();
  for (engine::Sequence& sequence : sequences_) sequence.Kill();
  sequences_.clear();
  tipTween.Kill();
}

void GamePanel::InitPanle() {
  if (giftTrans) {
    engine::ShakeSettings shake;
    shake.duration = 2.0f;
    shake.strength = glm::vec3(5.0f);
    shake.vibrato = 10;
    shake.randomness = 90.0f;
    shake.fadeOut = true;
    Keep(engine::ShakeLocalPosition(*giftTrans->GetTransform(), shake).SetLoops(-1, engine::LoopType::Restart));
  }
  if (handleTrans) {
    engine::Transform& hand = *handleTrans->GetTransform();
    glm::vec3 at = hand.LocalPosition();
    hand.SetLocalPosition({-150.0f, at.y, at.z});
    Keep(engine::TweenLocalPositionX(hand, 150.0f, 0.9f)
             .SetEase(engine::Ease::Linear)
             .SetLoops(-1, engine::LoopType::Yoyo));
  }
  CatIcons::EnsureBallAtlas();  // usually drawn behind the loading screen already
  if (contentTrans) {
    for (const PlayerInfo& info : PlayerInfoManager::Instance()->ReadData) {
      itemArr.push_back(std::make_unique<PlayerItem>(info.id, contentTrans->GetTransform(),
                                                     [this](int id) { OnHandleItemClick(id); }));
    }
  }
  OnHandleItemClick(UserDataCtrl::Instance()->PlayerID());
  if (progressTrans) {
    engine::Transform* bar = progressTrans->GetTransform();
    for (int i = startIndex; i < bar->ChildCount(); ++i) {
      engine::GameObject* child = bar->GetChild(i)->GetGameObject();
      engine::Text* text = child->GetComponent<engine::Text>();
      if (!text) text = child->GetComponentInChildren<engine::Text>(true);
      if (text) lvTexts.push_back(text);
    }
  }
  if (reviveTrans) {
    engine::Transform* lives = reviveTrans->GetTransform();
    for (int i = 0; i < lives->ChildCount(); ++i) {
      if (auto* icon = lives->GetChild(i)->GetGameObject()->GetComponent<engine::Image>()) flyIcons.push_back(icon);
    }
  }
  if (starTrans) {
    engine::Transform* slots = starTrans->GetTransform();
    for (int i = 0; i < slots->ChildCount(); ++i) {
      if (auto* slot = slots->GetChild(i)->GetGameObject()->GetComponent<engine::Image>()) starSlots.push_back(slot);
    }
  }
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
  UserDataCtrl* user = UserDataCtrl::Instance();
  PlayerManager* ball = PlayerManager::Instance();
  const bool daily = PanelLinks::DailyState;
  const bool revive = GameCtrl::Instance()->GameState() == GameState::GameRevive;

  if (const ColorList* colors = ColorListManager::Instance()->GetColorListByID(BlockManager::Instance()->ColorIndex)) {
    const glm::vec4 cake = ParseHtmlColorOrWhite(colors->cakeColor);
    if (dailyTip) {
      if (auto* image = dailyTip->GetGameObject()->GetComponent<engine::Image>()) image->SetColor(cake);
    }
    if (songNameBG) songNameBG->SetColor(cake);
  }
  SetActive(cakeTrans, daily);
  SetActive(dailyTip, daily);
  SetText(songName, ball->PlayingSongName);
  SetActive(tipImage, false);
  SetText(scoreText, std::to_string(ball->PlayingScore));
  ShowGold();
  SetActive(goldBG, true);
  SetActive(invicibleImage, false);

  if (revive) {
    SetActive(characterList, false);
    SetActive(closeBtn, false);
    SetActive(reviveBtn, false);
    SetActive(dailyTip, false);
  } else {
    SetText(cakeCount, "x0");
    if (progressImage) progressImage->SetFillAmount(0.0f);
    SetStarCount(0);
    starCount = 0;
    SetActive(characterList, !daily && user->TotalGameNum() > 1);
    SetActive(closeBtn, !user->IsNewPlayer());
    SetActive(reviveBtn, !user->IsNewPlayer() && ball->FlyCount < 3);
  }
  SetActive(pauseBtn, !user->IsNewPlayer());
  RefreshLvProgress();
  SetFlyCount();
  CenterItem();
  SetActive(readyObj, true);
}

void GamePanel::ReadyAnchorState(bool state) {
  if (state && dragHint) dragHint->Hide();
  SetActive(startBtn, state);
  SetActive(gameAnchor, !state);
  if (!anchorObj) return;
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
  Keep(engine::TweenFade(*anchorGroup, 0.0f, 0.5f).OnComplete([this] {
    anchorGroup->SetAlpha(1.0f);
    anchorObj->SetActive(false);
  }));
}

void GamePanel::OnHandleStart() {
  if (movingState) return;
  ReadyAnchorState(false);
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
  GameCommons::SetSceneCameraPos(1, engine::Delegate<void()>::FromCallable([this] { movingState = false; }));
}

void GamePanel::OnHandleBtnClick() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  TrackEventManager* track = TrackEventManager::Instance();
  const std::string& song = PlayerManager::Instance()->PlayingSongName;
  if (GameCtrl::Instance()->GameState() != GameState::GameRevive) {
    TrackDataCtrl::Instance()->UpdateSongList(song);
    track->Track("level_start", SongParams());
  }
  LogEventManager::Instance()->TrackPlaySong();
  SetActive(goldBG, starCount == 3);
  GameCtrl::Instance()->UpdateGameState(GameState::GameRunning);
  SetActive(pauseBtn, !user->IsNewPlayer());
  if (dragHint) dragHint->Begin(user->IsNewPlayer());
  if (user->IsNewPlayer()) {
    track->Track("rookie_firstsong", "songname=" + song);
  } else if (user->TotalGameNum() == 1) {
    track->Track("rookie_secondsong", "songname=" + song);
  } else if (user->TotalGameNum() == 2) {
    track->Track("rookie_thirdsong", "songname=" + song);
  }
  track->Track("tap_to_start", SongParams());
}

void GamePanel::OnHandleSongBtn() {
  UIPanelManager::Instance()->ClosePanel(PanelType::GamePanel);
  TrackEventManager::Instance()->Track("enter_songpage");
  UIPanelManager::Instance()->OpenPanel(PanelType::SongPanel);
}

void GamePanel::OnHandleSettingBtn() { UIPanelManager::Instance()->OpenPanel(PanelType::SettingPanel); }

void GamePanel::OnHandlePauseBtn() {
  GameCtrl* ctrl = GameCtrl::Instance();
  const GameState state = ctrl->GameState();
  if (state != GameState::GameRunning && state != GameState::GameResume) return;
  ctrl->UpdateGameState(GameState::GamePause);  // the ball controller's GamePause opens the pause screen
}

void GamePanel::OnHandleCloseBtn() {
  UIPanelManager::Instance()->ClosePanel(PanelType::GamePanel);
  PanelLinks::DailyState = false;
  UIPanelManager::Instance()->OpenPanel(PanelType::SongPanel);
}

void GamePanel::OnHandleGoldBtn() { UIPanelManager::Instance()->OpenPanel(PanelType::LackGoldPanel); }
void GamePanel::OnHandleDailyBtn() { UIPanelManager::Instance()->OpenPanel(PanelType::DailyPanel); }
void GamePanel::OnHandleSignBtn() { UIPanelManager::Instance()->OpenPanel(PanelType::SignPanel); }
void GamePanel::OnHandleRewardBtn() { UIPanelManager::Instance()->OpenPanel(PanelType::RewardPanel); }

void GamePanel::SetCharacterObjState(bool state) {
  SetActive(characterList, state);
  GameCommons::SetSceneCameraPos(state ? 2 : 1);
}

void GamePanel::CenterItem() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  PlayerInfoManager* balls = PlayerInfoManager::Instance();
  const int video = balls->GetADPlayerID();
  const bool plain = video == -1 || GameCtrl::Instance()->GameState() == GameState::GameRevive || user->IsNewPlayer() ||
                     PanelLinks::DailyState;
  const int target = plain ? user->PlayerID() : video;

  // Visible balls stand itemPadding apart in table order; hidden ones take no place.
  int shown = 0;
  for (auto& item : itemArr) {
    item->RefreshItemState();
    if (!item->IsVisible()) continue;
    item->itemTrans->SetAnchoredPosition({kCarouselFirstX + itemPadding * static_cast<float>(shown), 0.0f});
    ++shown;
  }
  if (contentTrans) {
    const glm::vec2 size = contentTrans->SizeDelta();
    contentTrans->SetSizeDelta(
        {2.0f * kCarouselFirstX + itemPadding * static_cast<float>(std::max(0, shown - 1)), size.y});
    const int index = std::max(0, balls->GetPlayerIndexById(target));
    contentTrans->SetAnchoredPosition(
        {-itemPadding * static_cast<float>(std::max(0, index - 2)), contentTrans->AnchoredPosition().y});
  }
  OnHandleItemClick(target);
}

int GamePanel::VideosNeeded(int playerID) {
  if (LogEventManager::HasInstance() && LogEventManager::Instance()->UserStateInfo == 1) return 1;
  return PlayerInfoManager::Instance()->GetADByID(playerID);
}

void GamePanel::OnHandleItemClick(int id) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  user->UpdateGainPlayer(id, true);
  for (auto& item : itemArr) item->RefreshItem(id);
  selectId = id;
  const bool selected = id == user->PlayerID();
  SetActive(usedBtn, selected);
  if (selected) {
    SetActive(useBtn, false);
    SetActive(useGoldBtn, false);
    SetActive(useADBtn, false);
  } else if (user->GainedPlayer(id)) {
    SetActive(useBtn, true);
    SetActive(useGoldBtn, false);
    SetActive(useADBtn, false);
  } else if (PlayerInfoManager::Instance()->FindPlayer(id)) {
    // The lock type as the store reads it: the parts add up, so "1_1" is 2 (videos) and "1_2" is 3 (gold or
    // videos). A type that sells nothing shows no buttons rather than the previous ball's.
    const int lock = PlayerInfoManager::Instance()->GetLockTypeById(id);
    auto place = [](engine::Button* button, float x, float y) {
      if (button) button->GetTransform()->SetLocalPosition({x, y, 0.0f});
    };
    auto price = [&] { SetText(costText, "X" + std::to_string(PlayerInfoManager::Instance()->GetCostByID(id))); };
    const bool gold = lock == kGoldLock || lock == kGoldOrVideoLock;
    const bool video = lock == kVideoLock || lock == kGoldOrVideoLock;
    SetActive(useBtn, lock == kFreeLock);
    SetActive(useGoldBtn, gold);
    SetActive(useADBtn, video);
    if (gold) price();
    const float side = gold && video ? leftValue : 0.0f;
    place(useGoldBtn, -side, -upValue);
    place(useADBtn, side, -upValue);
    if (video) {
      const int need = VideosNeeded(id);
      SetActive(adTimesText, need >= 2);
      if (need >= 2) SetText(adTimesText, std::to_string(user->GetUnlockPlayerTimes(id)) + "/" + std::to_string(need));
      if (adTrans) adTrans->SetAnchoredPosition(need >= 2 ? glm::vec2(-40.0f, 0.0f) : glm::vec2(0.0f));
    }
  }
  PlayerManager::Instance()->ChangePlayer(selectId);
  OnHandleRefreshRedPoint();
}

void GamePanel::OnHandleUseBtn() {
  Sound("btn");
  Sound("player1");
  UserDataCtrl::Instance()->UpdatePlayerID(selectId);
  OnHandleItemClick(selectId);
}

void GamePanel::OnHandleUseGoldBtn() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  const int lock = PlayerInfoManager::Instance()->GetLockTypeById(selectId);
  if (lock != kGoldLock && lock != kGoldOrVideoLock) {
    engine::Log::Error("GamePanel: ball " + std::to_string(selectId) + " is not sold for gold");
    return;
  }
  const int price = PlayerInfoManager::Instance()->GetCostByID(selectId);
  if (price < 0) {
    engine::Log::Error("GamePanel: ball " + std::to_string(selectId) + " has no gold price");
    return;
  }
  if (user->GoldNum() < price) {
    UIPanelManager::Instance()->OpenPanel(PanelType::LackGoldPanel);
    return;
  }
  Sound("player1");
  TrackEventManager::Instance()->Track("unlock_skin", "skin_id=" + std::to_string(selectId) + "&unlock_way=coin");
  user->UpdateGold(-price);
  user->UpdatePlayerID(selectId);
  ShowGold();
  OnHandleItemClick(selectId);
}

void GamePanel::OnHandleUseADBtn() {
  rewardPlayerId_ = selectId;
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleRewardType, "type=unlockskin");
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleRewardParam, std::to_string(selectId));
  AdManager::Instance()->ShowRewardAd(OnHandleRewardCallBack::Bind<&GamePanel::OnRewardUnlock>(this), {});
}

// The reward goes to the ball the video was asked for, even if the carousel moved on meanwhile.
void GamePanel::OnRewardUnlock() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  const int id = rewardPlayerId_;
  const int count = user->UpdateUnlockPlayerList(id);
  if (count >= VideosNeeded(id)) {
    Sound("player1");
    TrackEventManager::Instance()->Track("unlock_skin", "skin_id=" + std::to_string(id) + "&unlock_way=ad");
    user->UpdatePlayerID(id);
  }
  OnHandleItemClick(id);
}

void GamePanel::OnHandleReviveBtn() {
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleRewardType, "type=extra_life");
  AdManager::Instance()->ShowRewardAd(OnHandleRewardCallBack::Bind<&GamePanel::OnRewardRevive>(this), {});
}

void GamePanel::OnRewardRevive() {
  SetActive(reviveBtn, false);
  SetActive(reviveTrans, true);
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleFlyState);
  SetFlyCount();
}

void GamePanel::SetFlyCount() {
  const int lives = PlayerManager::Instance()->FlyCount;
  for (size_t i = 0; i < flyIcons.size(); ++i) {
    engine::Image* icon = flyIcons[i];
    engine::TweenManager::Main().Kill(icon);
    Keep(engine::TweenFade(*icon, 1.0f, 0.1f));
    icon->GetGameObject()->SetActive(static_cast<int>(i) < lives);
  }
}

void GamePanel::OnHandleFlyCount(int flyCount) {
  if (flyCount <= 0 || flyCount > static_cast<int>(flyIcons.size())) return;
  engine::Image* icon = flyIcons[static_cast<size_t>(flyCount - 1)];
  engine::TweenManager::Main().Kill(icon);
  Keep(engine::TweenFade(*icon, 0.0f, 0.2f));
}

void GamePanel::RefreshLvProgress() {
  const int level = UserDataCtrl::Instance()->LVID();
  const int c = level % 5;
  for (size_t i = 0; i < lvTexts.size(); ++i) {
    const int n = static_cast<int>(i);
    lvTexts[i]->SetText(std::to_string(level - c + 1 + n));
    lvTexts[i]->SetColor(n < c ? glm::vec4(1.0f) : lvColor);
  }
  if (lvProgressImage) {
    const float fill = static_cast<float>(c) / 5.0f;
    engine::TweenManager::Main().Kill(lvProgressImage);
    if (level == lastLV) {
      lvProgressImage->SetFillAmount(fill);
    } else {
      Keep(engine::TweenFillAmount(*lvProgressImage, fill, 0.5f).SetEase(engine::Ease::Linear));
    }
  }
  lastLV = level;
}

void GamePanel::OnHandleHit(int hitCount) {
  tipTween.Kill();
  if (tipGroup) tipGroup->SetAlpha(1.0f);
  SetActive(tipImage, true);
  SetActive(signObj, hitCount != 0);
  if (tipImage) {
    engine::Transform& tip = *tipImage->GetTransform();
    engine::KillTweens(tip);
    if (hitCount != 0) {
      tipImage->SetSprite("Game", "perfect");
      SetText(hitText, std::to_string(hitCount));
      if (perfectAni) perfectAni->Play("UI_EF_PF");
      tip.SetLocalScale(glm::vec3(1.5f));
      Keep(engine::TweenScale(tip, 1.0f, 0.2f).SetEase(engine::Ease::OutQuart));
    } else {
      tipImage->SetSprite("Game", "great");
      tip.SetLocalScale(glm::vec3(1.0f));
    }
    tipImage->SetNativeSize();
  }
  if (tipGroup) tipTween = engine::TweenFade(*tipGroup, 0.0f, 0.5f).SetDelay(0.2f);
  OnHandleScore();
}

void GamePanel::OnHandleScore() {
  if (!scoreText) return;
  scoreText->SetText(std::to_string(PlayerManager::Instance()->PlayingScore));
  engine::Transform& score = *scoreText->GetTransform();
  engine::KillTweens(score);
  score.SetLocalScale(glm::vec3(1.3f));
  Keep(engine::TweenScale(score, 1.0f, 0.2f).SetEase(engine::Ease::OutQuart));
}

void GamePanel::OnHandleProgress(float progress) {
  if (progressImage) progressImage->SetFillAmount(progress);
  PlayerManager* ball = PlayerManager::Instance();
  if (ball->StarCount == starCount) return;
  Sound("star");
  starCount = ball->StarCount;
  if (starCount <= 0) {
    if (flyStar) {
      engine::KillTweens(*flyStar->GetTransform());
      flyStar->GetTransform()->SetLocalScale(glm::vec3(0.0f));
    }
    SetStarCount(starCount);
  } else {
    FlyStar();
  }
  if (starCount == 3) SetActive(goldBG, true);
}

void GamePanel::FlyStar() {
  glm::vec3 from;
  const int slot = starCount - 1;
  if (!flyStar || slot < 0 || slot >= static_cast<int>(starSlots.size()) || !ProjectBall(*flyStar, from)) {
    SetStarCount(starCount);  // no flight, but the count still shows
    return;
  }
  engine::Transform& star = *flyStar->GetTransform();
  engine::KillTweens(star);
  star.SetPosition(from);
  star.SetLocalScale(glm::vec3(0.0f));
  star.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  const glm::vec3 to = starSlots[static_cast<size_t>(slot)]->GetTransform()->Position();
  engine::Sequence flight = engine::TweenManager::Main().NewSequence(&star);
  flight.Append(engine::TweenScale(star, 2.0f, 0.2f));
  flight.Append(engine::TweenPosition(star, to, 0.5f).OnUpdate([&star] {
    star.SetLocalRotation(star.LocalRotation() * glm::angleAxis(glm::radians(10.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
  }));
  flight.OnComplete([this, &star] {
    star.SetLocalScale(glm::vec3(0.0f));
    SetStarCount(starCount);
  });
  sequences_.push_back(flight);
}

void GamePanel::SetStarCount(int count) {
  const int endless = PlayerManager::Instance()->EndlessTimes;
  const char* full = endless == 2 ? "crown2" : endless == 3 ? "cup2" : "star2";
  const char* empty = endless == 2 ? "crown1" : endless == 3 ? "cup1" : "star1";
  if (flyStar) {
    if (auto* icon = flyStar->GetGameObject()->GetComponent<engine::Image>()) icon->SetSprite("Game", full);
  }
  for (size_t i = 0; i < starSlots.size(); ++i) {
    starSlots[i]->SetSprite("Game", static_cast<int>(i) < count ? full : empty);
  }
}

bool GamePanel::ProjectBall(engine::RectTransform& rect, glm::vec3& world, float lift) const {
  engine::Transform* ball = GameCommons::PlayerTrans();
  engine::Camera* camera = GameCommons::PlayerCamera;
  if (!ball || !camera) return false;
  const glm::vec3 screen = camera->WorldToScreenPoint(ball->Position() + glm::vec3(0.0f, lift, 0.0f));
  if (screen.z <= 0.0f) return false;  // behind the camera
  engine::Canvas* canvas = engine::Canvas::Of(rect.GetGameObject());
  return engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(
      rect, glm::vec2(screen), canvas ? canvas->RenderCamera() : nullptr, world);
}

glm::vec3 GamePanel::GoldTarget() const { return goldNum ? goldNum->GetTransform()->Position() : glm::vec3(0.0f); }

void GamePanel::ShowGold() { SetText(goldNum, std::to_string(UserDataCtrl::Instance()->GoldNum())); }

void GamePanel::OnHandlePlayDiamondAnimation() {
  glm::vec3 at;
  if (coinTrans && ProjectBall(*coinTrans, at)) {
    coinTrans->GetTransform()->SetPosition(at);
    EffectManager::Instance()->PlayDiamondEffect(coinTrans->GetTransform(), GoldTarget(), -1, {}, PoolType::UIDiamond);
  }
  UserDataCtrl::Instance()->UpdateGold(1);
  ShowGold();
}

void GamePanel::OnHandleClaimGold(int amount) {
  if (!ClaimGoldRoute::Credits(PanelType::GamePanel)) return;  // the song list over us credits it
  Sound("coin");
  // The credit waits for the coins to land; it must not reach a view that was destroyed meanwhile.
  std::weak_ptr<bool> alive = alive_;
  EffectManager::Instance()->PlayDiamondEffect(
      panelObj ? panelObj->GetTransform() : nullptr, GoldTarget(), 6,
      [this, alive, amount] {
        UserDataCtrl::Instance()->UpdateGold(amount);
        if (!alive.expired()) ShowGold();
      },
      PoolType::UIDiamond);
}

void GamePanel::OnHandleCakeMessage(int cakes) {
  glm::vec3 from;
  if (!flyCake || !cakeTrans || !ProjectBall(*flyCake, from)) {
    SetText(cakeCount, "x" + std::to_string(cakes));
    return;
  }
  // The icon starts at the ball's world point on the canvas, like the star and the gold.
  engine::Transform& cake = *flyCake->GetTransform();
  engine::KillTweens(cake);
  cake.SetPosition(from);
  cake.SetLocalScale(glm::vec3(0.0f));
  engine::Sequence flight = engine::TweenManager::Main().NewSequence(&cake);
  flight.Append(engine::TweenScale(cake, 1.5f, 0.2f));
  flight.Append(engine::TweenPosition(cake, cakeTrans->GetTransform()->Position(), 0.5f));
  flight.OnComplete([this, &cake, cakes] {
    SetText(cakeCount, "x" + std::to_string(cakes));
    cake.SetLocalScale(glm::vec3(0.0f));
  });
  sequences_.push_back(flight);
}

void GamePanel::OnHandleInvicibleProgress(float remaining) {
  glm::vec3 at;
  if (invicibleTrans && invicibleImage && ProjectBall(*invicibleTrans, at, 0.8f)) {
    invicibleImage->GetTransform()->SetPosition(at);
  }
  SetActive(invicibleImage, remaining > 0.0f);
  if (invicibleImage) invicibleImage->SetFillAmount(remaining);
}

void GamePanel::OnHandleGameType(std::string type) { EnterType = std::move(type); }

void GamePanel::OnHandleUpdatePlayerID(int /*playerID*/) {
  OnHandleItemClick(UserDataCtrl::Instance()->PlayerID());
  for (auto& item : itemArr) item->RefreshItemState();
}

void GamePanel::OnHandleGoldMessage() { ShowGold(); }

void GamePanel::OnHandleRefreshRedPoint() {
  UserDataCtrl::Instance()->RollDailyOver();  // yesterday's finished challenge must not keep today's dot off
  SetActive(shopPoint, RedDots::Store());
  SetActive(signPoint, RedDots::Sign());
  SetActive(dailyPoint, RedDots::Daily());
}

}  // namespace pawbeat
