#include "game/ui/screens/daily/DailyPanel.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/config/DailyListManager.h"
#include "game/config/PoolType.h"
#include "game/config/SongListManager.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/GameCommons.h"
#include "game/core/GameTools.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/TrackDataCtrl.h"
#include "game/services/TrackEventManager.h"
#include "game/ui/NullSafe.h"
#include "game/ui/ScreenTables.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/run/GamePanel.h"

namespace pawbeat {
namespace {

constexpr float kBubbleFrom = 0.2f;
constexpr float kBubbleSeconds = 0.4f;
constexpr float kGiftDelay = 1.0f;
constexpr float kGiftSeconds = 0.2f;
constexpr float kFillSeconds = 1.0f;
constexpr float kPayoutDelay = 0.5f;
constexpr int kFlyCoins = 8;
constexpr float kPulseScale = 0.8f;
constexpr float kPulseSeconds = 0.8f;
constexpr float kRewardPopSeconds = 0.2f;

bool Shown(engine::Transform* transform) { return transform && transform->GetGameObject()->ActiveSelf(); }

// "hh\:mm\:ss" of a time span: the hours of the day part, two digits each.
std::string Clock(int64_t seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

// The cat the screen shows, or none when no ball is loaded.
engine::Transform* CatTrans() {
  Player* player = PlayerManager::Instance()->player;
  return player ? player->playerTrans : nullptr;
}

}  // namespace

DailyPanel::~DailyPanel() {
  messages_.RemoveAll();
  StopTweens();
}

std::string DailyPanel::DifficultyOfLevel(int level) {
  if (level <= 1) return "";
  return level == 2 ? "hard" : "expert";
}

void DailyPanel::OnAwaken() {
  if (!panelContainer) return;
  using D = DailyPanel;
  static constexpr WidgetSlot<D> kWidgets[] = {
      {"CloseBtn", Into<&D::CloseBtn>},
      {"BoxTrans", Into<&D::BoxTrans>},
      {"DailyTime", Into<&D::DailyTime>},
      {"DailyTrans", Into<&D::DailyTrans>},
      {"DailyBG", Into<&D::DailyBG>},
      {"Reward", Into<&D::Reward>},
      {"LightBG", Into<&D::LightBG>},
      {"GoldTrans", Into<&D::GoldTrans>},
      {"PlayBtn", Into<&D::PlayBtn>},
      {"ClaimBtn", Into<&D::ClaimBtn>},
      {"GoldBG", Into<&D::GoldBG>},
      {"EndTime", Into<&D::EndTime>},
      {"Pro", Into<&D::Pro>},
      {"RedPoint", Into<&D::RedPoint>},
      {"RewardImage", Into<&D::RewardImage>},
      {"DailylogText", Into<&D::DailylogText>},
      {"GoldNum", Into<&D::GoldNum>},
      {"Count", Into<&D::Count>},
      {"Stage", Into<&D::stage_>},
  };
  static constexpr ButtonSlot<D> kButtons[] = {
      {Into<&D::CloseBtn>, Call<&D::OnHandleCloseBtn>},
      {Into<&D::PlayBtn>, Call<&D::OnHandlePlayBtn>},
      {Into<&D::ClaimBtn>, Call<&D::OnHandleClaimBtn>, Click::Silent},  // a chest already taken is a silent press
      {Into<&D::GoldBG>, Call<&D::OnHandleGoldBtn>, Click::Silent},
  };
  static constexpr MessageSlot<D> kMessages[] = {
      {MessageNames::OnHandleGoldMessage, Call<&D::OnHandleGoldMsg>},
  };
  BindWidgets(*this, panelContainer, "DailyPanel", kWidgets);
  dailyItemArr.clear();
  if (BoxTrans) {
    for (int i = 0; i < BoxTrans->ChildCount(); ++i) {
      dailyItemArr.push_back(std::make_unique<DailyItem>(BoxTrans->GetChild(i), i));
    }
  }
  if (ClaimBtn) {
    engine::Transform& claim = *ClaimBtn->GetTransform();
    pulseTween_ = engine::TweenScale(claim, kPulseScale, kPulseSeconds).SetLoops(-1, engine::LoopType::Yoyo);
  }
  nextDateTime = UserDataCtrl::Instance()->GetNextDailyTime();
  InitFoodTrans();

  WireButtons(*this, kButtons);
  ListenAll(*this, messages_, kMessages);
}

void DailyPanel::OnOpenPanel() {
  UIPanelManager* screens = UIPanelManager::Instance();
  // Over the home screen the cat stands on the track, out of the display camera's sight: show it here and give
  // the track view back on closing. The song list and the result screen show the cat themselves.
  overHome_ = screens->IsPanelShown(PanelType::GamePanel) && !screens->IsPanelShown(PanelType::SongPanel) &&
              !screens->IsPanelShown(PanelType::CelebratePanel) && !screens->IsPanelShown(PanelType::StorePanel);
  if (overHome_ || !CatTrans()) PlayerManager::Instance()->ShowPlayer("");
  // The buttons and rows of the screens under this one would show through around the cat: they step aside until
  // this screen closes.
  covered_.Cover({PanelType::GamePanel, PanelType::SongPanel, PanelType::CelebratePanel});
  BasePanel::OnOpenPanel();
  if (!updating_) {
    FrameUpdateManager::RegisterUpdate(FrameUpdateManager::Callback::Bind<&DailyPanel::OnUpdate>(this));
    updating_ = true;
  }
  RefreshPanel();
  InitFoodTrans();
}

void DailyPanel::OnUpdate() {
  if (LightBG) {
    LightBG->SetLocalEulerAngles(LightBG->LocalEulerAngles() -
                                 glm::vec3(0.0f, 0.0f, kLightDegreesPerSecond * engine::Time::DeltaTime()));
  }
  RefreshDailyTime();
}

void DailyPanel::RefreshDailyTime() {
  const LocalDateTime now = ProgressClock::NowLocal();
  const int64_t remaining = nextDateTime - now;
  if (remaining >= 0) {
    if (EndTime) EndTime->SetFormat("daily.ends_in", {{"time", Clock(remaining)}});
    return;
  }
  if (EndTime) EndTime->SetFormat("daily.ends_in", {{"time", "00:00:00"}});
  RefreshPanel();  // it rolls the day over unless another screen did already
}

void DailyPanel::RefreshPanel() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  PlayerManager* ball = PlayerManager::Instance();
  StopTweens();
  // A new day turns over before its food and chests are read: yesterday's claimed chests must still count for
  // the level, and yesterday's food must not open today's chests.
  user->RollDailyOver();
  nextDateTime = user->GetNextDailyTime();

  // The normal view, without the claim button until the bar has filled.
  GameCommons::SetCameraState(6);
  if (stage_) {
    catStage_.Show(stage_, kStageView);
    // Only the stage draws the cat: the display camera's own picture would lie under the backdrop.
    if (catStage_.Made() && GameCommons::DisplayCamera) GameCommons::DisplayCamera->SetEnabled(false);
  }
  ShowGold();
  SetActive(DailyBG, true);
  SetActive(Reward, false);
  SetActive(ClaimBtn, false);

  // The red dot stays until today's last chest is claimed.
  const int food = user->CakeNum();
  const bool done = user->DailyPointState() == 2;
  SetActive(RedPoint, !done);

  // The bubble pops up; a full cat then offers its gift.
  const std::string& text = done ? str5 : food == 0 ? str1 : food >= kFullFood ? str3 : str2;
  PopBubble(text, kBubbleSeconds);
  if (!done && food >= kFullFood && DailyTrans) {
    bubbleTween_.OnComplete([this] {
      bubbleDelay_ = engine::TweenManager::Main().DelayedCall(
          kGiftDelay, [this] { PopBubble(str4, kGiftSeconds); }, this);
    });
  }

  // Remember this visit, for the next rollover and the analytics.
  user->UpdateOpenDailyTime();
  TrackEventManager::Instance()->Track("enter_daily_challenge");

  // The day's song is drawn once, on the first opening after a rollover.
  dailySongId = user->DailySongID();
  const int level = user->DailyIndex();
  if (food == 0 && dailySongId == 0) {
    dailySongId = SongListManager::Instance()->GetDailySongID(DifficultyOfLevel(level), ball->ToPalyMp3ID);
    user->UpdateDailySongId(dailySongId);
  }

  // Chests unlock as the food reaches them; claimed chests keep their state.
  user->UpdateDailyData(0, food >= kChest0Food ? 1 : 0);
  user->UpdateDailyData(1, food >= kChest1Food ? 1 : 0);
  user->UpdateDailyData(2, food >= kFullFood ? 1 : 0);

  // The cat is content once the bar is full, sad before.
  ball->PlayAnimator(user->DailyPointState() != 0 ? "Idel" : "Cat_sad", user->PlayerID());

  // The first two chests pay by themselves; the gold flies once the bar has filled.
  const DailyList* row = DailyListManager::Instance()->GetDailyListById(level);
  const int s0 = user->GetDailyDataByIndex(0).lockState;
  const int s1 = user->GetDailyDataByIndex(1).lockState;
  int gold = 0;
  if (s0 == 1) gold += user->ClaimDailyGold(0, row ? row->num1 : 0);
  if (s1 == 1) gold += user->ClaimDailyGold(1, row ? row->num2 : 0);
  // Coins still waiting from a refresh before this one fly with these.
  pendingGold += gold;
  ShowGold();
  SetFoodArr();

  // The bar fills up to today's food.
  if (Pro) {
    const float share = std::min(1.0f, static_cast<float>(food) / static_cast<float>(kFullFood));
    fillTween_ = engine::TweenFillAmount(*Pro, share, kFillSeconds).OnComplete([this] { OnFillDone(); });
  } else {
    OnFillDone();
  }

  // PLAY while the bar is not full; no closing while a full bar waits to be claimed.
  const int last = user->DailyPointState();
  SetActive(PlayBtn, last == 0);
  SetActive(CloseBtn, last != 1);
}

void DailyPanel::PopBubble(const std::string& text, float seconds) {
  if (DailylogText) DailylogText->SetTemplateText(text);
  if (!DailyTrans) return;
  engine::KillTweens(*DailyTrans);
  DailyTrans->SetLocalScale(glm::vec3(kBubbleFrom));
  bubbleTween_ = engine::TweenScale(*DailyTrans, 1.0f, seconds).SetEase(engine::Ease::OutBack);
}

void DailyPanel::OnFillDone() {
  for (auto& item : dailyItemArr) item->RefreshItem(0);
  SetActive(ClaimBtn, UserDataCtrl::Instance()->DailyPointState() == 1);
  if (pendingGold <= 0) return;
  Timer::Cancel(timer);
  timer = Timer::Register(kPayoutDelay, Timer::CompleteCallback::Bind<&DailyPanel::OnPayoutTimer>(this));
}

void DailyPanel::OnPayoutTimer() {
  timer.reset();
  const int gold = pendingGold;
  pendingGold = 0;
  if (gold <= 0) return;
  flyingGold += gold;
  AudioManager::Instance()->PlayOneShot("coin");
  FlyCoins(gold, false);
}

void DailyPanel::FlyCoins(int gold, bool lastChest) {
  const glm::vec3 to = GoldNum ? GoldNum->GetTransform()->Position() : glm::vec3(0.0f);
  std::weak_ptr<bool> alive = alive_;
  EffectManager::Instance()->PlayDiamondEffect(
      panelObj ? panelObj->GetTransform() : nullptr, to, kFlyCoins,
      [this, alive, gold, lastChest] {
        // The gold is in the record already: the coins only bring the counter up to it.
        if (!alive.expired()) {
          flyingGold -= gold;
          ShowGold();
        }
        if (!lastChest) return;
        MessageManager::BroadMessageIfHeard(MessageNames::OnHandleGoldMessage);
        if (!alive.expired()) UIPanelManager::Instance()->ClosePanel(PanelType::DailyPanel);
      },
      PoolType::UIDiamond);
}

bool DailyPanel::BowlAlive() {
  if (!foodObj) return false;
  // The bowl goes with the cat it stands beside when that ball is let go: look for it among the loaded balls
  // without touching the pointer we kept.
  for (auto& [id, player] : PlayerManager::Instance()->playerDic) {
    if (player && player->playerTrans && player->playerTrans->Find(kBowlName) == foodTrans_) return true;
  }
  foodObj = nullptr;
  foodTrans_ = nullptr;
  foodObjArr.fill(nullptr);
  return false;
}

void DailyPanel::InitFoodTrans() {
  engine::Transform* cat = CatTrans();
  if (BowlAlive()) {
    // The bowl follows the cat when another ball is shown now.
    if (cat && foodTrans_->Parent() != cat) foodTrans_->SetParent(cat, false);
    SetFoodArr();
    return;
  }
  if (!cat) return;  // no ball yet: the opening that follows shows one
  foodObj = GameTools::ResourceLoad(kBowlPath, cat);
  if (!foodObj) return;  // the loader said why
  foodTrans_ = foodObj->GetTransform();
  foodObj->SetName(kBowlName);
  foodTrans_->SetLocalPosition(foodPos);
  foodTrans_->SetLocalEulerAngles(glm::vec3(0.0f));
  foodTrans_->SetLocalScale(glm::vec3(kBowlScale));
  GameTools::SetTransformLayer(foodTrans_, kBowlLayer);
  for (size_t k = 0; k < foodObjArr.size(); ++k) {
    const int child = static_cast<int>(k) + 1;
    foodObjArr[k] = child < foodTrans_->ChildCount() ? foodTrans_->GetChild(child)->GetGameObject() : nullptr;
  }
  SetFoodArr();
}

void DailyPanel::SetFoodArr() {
  if (!BowlAlive()) return;
  UserDataCtrl* user = UserDataCtrl::Instance();
  int reached = 0;
  for (int i = 0; i < 3; ++i) reached += user->GetDailyDataByIndex(i).lockState != 0 ? 1 : 0;
  for (size_t k = 0; k < foodObjArr.size(); ++k) SetActive(foodObjArr[k], static_cast<int>(k) < reached);
}

void DailyPanel::DestroyBowl() {
  if (BowlAlive()) engine::GameObject::DestroyImmediate(foodObj);
  foodObj = nullptr;
  foodTrans_ = nullptr;
  foodObjArr.fill(nullptr);
}

void DailyPanel::ShowGold() {
  SetText(GoldNum, std::to_string(UserDataCtrl::Instance()->GoldNum() - pendingGold - flyingGold));
}

void DailyPanel::OnHandleGoldMsg() { ShowGold(); }

void DailyPanel::OnHandleGoldBtn() { UIPanelManager::Instance()->OpenPanel(PanelType::LackGoldPanel); }

void DailyPanel::OnHandleCloseBtn() { UIPanelManager::Instance()->ClosePanel(PanelType::DailyPanel); }

void DailyPanel::OnHandleClaimBtn() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  // Taken already (the coins are on their way): a further press pays nothing.
  if (user->DailyPointState() == 2) return;
  AudioManager::Instance()->PlayOneShot("btn");
  const DailyList* row = DailyListManager::Instance()->GetDailyListById(user->DailyIndex());
  if (!row) return;
  const bool ball = row->type3 == 2;
  if (!Shown(Reward)) {
    // First press: the prize.
    if (RewardImage) {
      RewardImage->SetSprite(kAtlas, ball ? std::to_string(row->num3) : std::string("meiri_jinbi"));
      RewardImage->SetNativeSize();
    }
    if (Count) {
      SetActive(Count, !ball);
      if (!ball) Count->SetText("X" + std::to_string(row->num3));
    }
    SetActive(GoldTrans, row->type3 == 1);
    SetActive(DailyBG, false);
    SetActive(Reward, true);
    if (Reward) {
      engine::KillTweens(*Reward);
      Reward->SetLocalScale(glm::vec3(0.0f));
      rewardTween_ = engine::TweenScale(*Reward, 1.0f, kRewardPopSeconds);
    }
    return;
  }
  // Second press: take it.
  int paid = 0;
  if (ball) {
    user->UpdateDailyData(2, 2);
    user->UpdatePlayerID(row->num3);
  } else {
    paid = user->ClaimDailyGold(2, row->num3);
    flyingGold += paid;
  }
  MessageManager::BroadMessageIfHeard(MessageNames::RefreshDailyBtn);
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleRefreshRedPoint);  // the day is done: the daily dots go out
  if (ball) {
    UIPanelManager::Instance()->ClosePanel(PanelType::DailyPanel);
    return;
  }
  FlyCoins(paid, true);
}

void DailyPanel::OnHandlePlayBtn() {
  UIPanelManager::Instance()->ClosePanel(PanelType::DailyPanel);
  GameCommons::SetCameraState(0);
  AudioManager::Instance()->StopBGMusic();
  GamePanel::EnterType = "daily_challenge";
  TrackDataCtrl::Instance()->UpdateSongName(SongListManager::Instance()->GetSongName(dailySongId), "daily_challenge");
  DailyState = true;
  GameCtrl::Instance()->GameReady(dailySongId, 1, AudioLoadFail::Bind<&DailyPanel::OnLoadFail>(this), true);
}

void DailyPanel::OnLoadFail() {
  UIPanelManager::Instance()->ClosePanel(PanelType::LoadingPanel);
  UIPanelManager::Instance()->OpenPanel(PanelType::SongPanel);
  DailyState = false;
}

void DailyPanel::ClosePanel() {
  DestroyBowl();
  if (updating_) {
    FrameUpdateManager::RemoveUpdate(FrameUpdateManager::Callback::Bind<&DailyPanel::OnUpdate>(this));
    updating_ = false;
  }
  covered_.Uncover();
  // The screens below show their cat through the display camera again.
  catStage_.Hide();
  if (catStage_.Made() && GameCommons::DisplayCamera) GameCommons::DisplayCamera->SetEnabled(true);
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleUpdatePlayerID, UserDataCtrl::Instance()->PlayerID());
  if (overHome_) {
    overHome_ = false;
    GameCommons::SetCameraState(0);
    PlayerManager::Instance()->ChangePlayer(UserDataCtrl::Instance()->PlayerID());
  } else if (UIPanelManager::Instance()->IsPanelShown(PanelType::CelebratePanel)) {
    GameCommons::SetCameraState(4);  // the result screen's view of the cat, which the daily run opened us over
  }
  BasePanel::ClosePanel();
}

void DailyPanel::StopTweens() {
  fillTween_.Kill();
  bubbleTween_.Kill();
  bubbleDelay_.Kill();
}

void DailyPanel::Dispose() {
  messages_.RemoveAll();
  StopTweens();
  pulseTween_.Kill();
  rewardTween_.Kill();
  Timer::Cancel(timer);
  if (updating_) {
    FrameUpdateManager::RemoveUpdate(FrameUpdateManager::Callback::Bind<&DailyPanel::OnUpdate>(this));
    updating_ = false;
  }
  if (PlayerManager::HasInstance()) DestroyBowl();
  dailyItemArr.clear();
  if (panelObj) catStage_.Dispose();
  catStage_ = CatStage{};
  BasePanel::Dispose();
}

}  // namespace pawbeat
