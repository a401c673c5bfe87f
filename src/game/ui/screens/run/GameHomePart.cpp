/*
 * Binds the home widgets, builds the carousel of balls and keeps the gold, the level bar and the
 * red dots current. OnHandleItemClick is the hub: touches, purchases, finished videos and changes
 * of ball announced by message all end there, and it refreshes the items, picks the buttons,
 * previews the ball and updates the dots. selectId is the ball being looked at, while the progress
 * record's PlayerID is the one in use. AwakenHome has to bind the widgets before InitHome builds
 * on them; DisposeHome stops the endless tweens and drops the items.
 */
#include "game/ui/screens/run/GameHomePart.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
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
#include "game/core/PanelLinks.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CatIcons.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/services/LogEventManager.h"
#include "game/services/TrackEventManager.h"
#include "game/ui/NullSafe.h"
#include "game/ui/RedDots.h"
#include "game/ui/ScreenTables.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

using Home = GameHomePart;

void Sound(const char* name) { AudioManager::Instance()->PlayOneShot(name); }

// Lock types of the ball table, as their parts add up.
constexpr int kFreeLock = 0;
constexpr int kGoldLock = 1;
constexpr int kVideoLock = 2;
constexpr int kGoldOrVideoLock = 3;
constexpr float kCarouselFirstX = 44.0f;  // the first ball's centre; the third sits in the middle of the screen

}  // namespace

void GameHomePart::AwakenHome(const PanelContainer* container, MessageSubscriptions& messages) {
  // One name may fill two members: "Anchor" goes into both anchorObj and anchorGroup.
  static constexpr WidgetSlot<Home> kWidgets[] = {
      {"StartBtn", Into<&Home::startBtn>},
      {"Anchor", Into<&Home::anchorObj>},
      {"Anchor", Into<&Home::anchorGroup>},
      {"ReadyObj", Into<&Home::readyObj>},
      {"GoldBG", Into<&Home::goldBG>},
      {"CharacterList", Into<&Home::characterList>},
      {"UsedBtn", Into<&Home::usedBtn>},
      {"UseBtn", Into<&Home::useBtn>},
      {"UseGoldBtn", Into<&Home::useGoldBtn>},
      {"UseADBtn", Into<&Home::useADBtn>},
      {"BackBtn", Into<&Home::backBtn>},
      {"CharacterBtn", Into<&Home::characterBtn>},
      {"SongBtn", Into<&Home::songBtn>},
      {"SettingBtn", Into<&Home::settingBtn>},
      {"CloseBtn", Into<&Home::closeBtn>},
      {"RewardBtn", Into<&Home::rewardBtn>},
      {"SignBtn", Into<&Home::signBtn>},
      {"DailyBtn", Into<&Home::dailyBtn>},
      {"ReviveBtn", Into<&Home::reviveBtn>},
      {"SongName", Into<&Home::songName>},
      {"GoldNum", Into<&Home::goldNum>},
      {"Cost", Into<&Home::costText>},
      {"ADTimes", Into<&Home::adTimesText>},
      {"Progress1", Into<&Home::lvProgressImage>},
      {"ShopPoint", Into<&Home::shopPoint>},
      {"SignPoint", Into<&Home::signPoint>},
      {"DailyPoint", Into<&Home::dailyPoint>},
      {"Box", Into<&Home::boxImage>},
      {"SongNameBG", Into<&Home::songNameBG>},
      {"Handle", Into<&Home::handleTrans>},
      {"DailyTip", Into<&Home::dailyTip>},
      {"Content", Into<&Home::contentTrans>},
      {"ProgressTrans", Into<&Home::progressTrans>},
      {"RewardTrans", Into<&Home::rewardTrans>},
      {"GiftTrans", Into<&Home::giftTrans>},
      {"AD", Into<&Home::adTrans>},
  };
  static constexpr ButtonSlot<Home> kButtons[] = {
      {Into<&Home::songBtn>, Call<&Home::OnHandleSongBtn>},
      {Into<&Home::settingBtn>, Call<&Home::OnHandleSettingBtn>},
      {Into<&Home::closeBtn>, Call<&Home::OnHandleCloseBtn>, Click::Silent},
      {Into<&Home::goldBG>, Call<&Home::OnHandleGoldBtn>},
      {Into<&Home::dailyBtn>, Call<&Home::OnHandleDailyBtn>},
      {Into<&Home::signBtn>, Call<&Home::OnHandleSignBtn>},
      {Into<&Home::rewardBtn>, Call<&Home::OnHandleRewardBtn>},
      {Into<&Home::characterBtn>, Call<&Home::OnHandleCharacterBtn>},
      {Into<&Home::backBtn>, Call<&Home::OnHandleBackBtn>},
      {Into<&Home::useBtn>, Call<&Home::OnHandleUseBtn>, Click::Silent},  // it plays its own two sounds
      {Into<&Home::useGoldBtn>, Call<&Home::OnHandleUseGoldBtn>},
      {Into<&Home::useADBtn>, Call<&Home::OnHandleUseADBtn>},
  };
  static constexpr MessageSlot<Home> kMessages[] = {
      {MessageNames::OnHandleUpdatePlayerID, Call<&Home::OnHandleUpdatePlayerID>},
      {MessageNames::OnHandleGoldMessage, Call<&Home::OnHandleGoldMessage>},
      {MessageNames::OnHandleRefreshRedPoint, Call<&Home::OnHandleRefreshRedPoint>},
      // A sign-in changes the sign-in dot.
      {MessageNames::OnHandleSignMessage, Call<&Home::OnHandleRefreshRedPoint>},
  };
  BindWidgets(*this, container, "GamePanel", kWidgets);
  WireButtons(*this, kButtons);
  // The listeners go into the caller's list, so the caller decides when they are removed.
  ListenAll(*this, messages, kMessages);
}

void GameHomePart::InitHome() {
  if (giftTrans) {
    engine::ShakeSettings shake;
    shake.duration = 2.0f;
    shake.strength = glm::vec3(5.0f);
    shake.vibrato = 10;
    shake.randomness = 90.0f;
    shake.fadeOut = true;
    // The loop has no end of its own, so tweens_ keeps it for DisposeHome to kill.
    tweens_.Keep(engine::ShakeLocalPosition(*giftTrans->GetTransform(), shake).SetLoops(-1, engine::LoopType::Restart));
  }
  if (handleTrans) {
    engine::Transform& hand = *handleTrans->GetTransform();
    glm::vec3 at = hand.LocalPosition();
    // Placed at the left end first, so that the yoyo swings evenly between -150 and 150, 0.9
    // seconds each way.
    hand.SetLocalPosition({-150.0f, at.y, at.z});
    tweens_.Keep(engine::TweenLocalPositionX(hand, 150.0f, 0.9f)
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
  // Has to follow the loop above, since it refreshes the items just made. It selects the ball in
  // use.
  OnHandleItemClick(UserDataCtrl::Instance()->PlayerID());
  if (progressTrans) {
    engine::Transform* bar = progressTrans->GetTransform();
    // Children before startIndex are skipped. The text may sit on the child itself or deeper; a
    // child without one adds nothing, so lvTexts can be shorter than the bar's child list.
    for (int i = startIndex; i < bar->ChildCount(); ++i) {
      engine::GameObject* child = bar->GetChild(i)->GetGameObject();
      engine::Text* text = child->GetComponent<engine::Text>();
      if (!text) text = child->GetComponentInChildren<engine::Text>(true);
      if (text) lvTexts.push_back(text);
    }
  }
}

void GameHomePart::ResetHome(bool revive, bool daily) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  PlayerManager* ball = PlayerManager::Instance();
  // Without a colour list for the current index both tints stay as they were.
  if (const ColorList* colors = ColorListManager::Instance()->GetColorListByID(BlockManager::Instance()->ColorIndex)) {
    const glm::vec4 cake = ParseHtmlColorOrWhite(colors->cakeColor);
    if (dailyTip) {
      if (auto* image = dailyTip->GetGameObject()->GetComponent<engine::Image>()) image->SetColor(cake);
    }
    if (songNameBG) songNameBG->SetColor(cake);
  }
  SetActive(dailyTip, daily && !revive);
  SetText(songName, ball->PlayingSongName);
  ShowGold();
  SetActive(goldBG, true);
  // A revive goes on with a run already begun, so the ball list and the close and revive buttons
  // are hidden. At a fresh start the list needs a run that is not the daily one and more than one
  // game played; a new player gets neither the close nor the revive button, and the latter also
  // goes once FlyCount reaches 3.
  if (revive) {
    SetActive(characterList, false);
    SetActive(closeBtn, false);
    SetActive(reviveBtn, false);
  } else {
    SetActive(characterList, !daily && user->TotalGameNum() > 1);
    SetActive(closeBtn, !user->IsNewPlayer());
    SetActive(reviveBtn, !user->IsNewPlayer() && ball->FlyCount < 3);
  }
  RefreshLvProgress();
}

void GameHomePart::DisposeHome() {
  tweens_.KillAll();
  itemArr.clear();
}

void GameHomePart::OnHandleSongBtn() {
  UIPanelManager::Instance()->ClosePanel(PanelType::GamePanel);
  TrackEventManager::Instance()->Track("enter_songpage");
  UIPanelManager::Instance()->OpenPanel(PanelType::SongPanel);
}

void GameHomePart::OnHandleSettingBtn() { UIPanelManager::Instance()->OpenPanel(PanelType::SettingPanel); }

void GameHomePart::OnHandleCloseBtn() {
  UIPanelManager::Instance()->ClosePanel(PanelType::GamePanel);
  // Cleared before the song list opens, so that the list does not start with the daily challenge
  // still marked as running.
  PanelLinks::DailyState = false;
  UIPanelManager::Instance()->OpenPanel(PanelType::SongPanel);
}

void GameHomePart::OnHandleGoldBtn() { UIPanelManager::Instance()->OpenPanel(PanelType::LackGoldPanel); }
void GameHomePart::OnHandleDailyBtn() { UIPanelManager::Instance()->OpenPanel(PanelType::DailyPanel); }
void GameHomePart::OnHandleSignBtn() { UIPanelManager::Instance()->OpenPanel(PanelType::SignPanel); }
void GameHomePart::OnHandleRewardBtn() { UIPanelManager::Instance()->OpenPanel(PanelType::RewardPanel); }
void GameHomePart::OnHandleCharacterBtn() { SetCharacterObjState(true); }
void GameHomePart::OnHandleBackBtn() { SetCharacterObjState(false); }

void GameHomePart::SetCharacterObjState(bool state) {
  SetActive(characterList, state);
  // Position 2 belongs to the open ball list and 1 to the closed one, so list and camera have to
  // change together.
  GameCommons::SetSceneCameraPos(state ? 2 : 1);
}

void GameHomePart::CenterItem() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  PlayerInfoManager* balls = PlayerInfoManager::Instance();
  const int video = balls->GetADPlayerID();
  // -1 means there is no ball to offer for videos. In that case, and on a revive, for a new player
  // or in the daily challenge, the carousel stays with the ball in use; otherwise it opens on the
  // offered one.
  const bool plain = video == -1 || GameCtrl::Instance()->GameState() == GameState::GameRevive || user->IsNewPlayer() ||
                     PanelLinks::DailyState;
  const int target = plain ? user->PlayerID() : video;

  // Visible balls stand itemPadding apart in table order; hidden ones take no place.
  int shown = 0;
  for (auto& item : itemArr) {
    // Refreshed before IsVisible is read, so that the layout goes by the current state.
    item->RefreshItemState();
    if (!item->IsVisible()) continue;
    // With four visible balls and a padding of 100 the centres stand at 44, 144, 244 and 344, and
    // the content becomes 2 * 44 + 300 = 388 wide.
    item->itemTrans->SetAnchoredPosition({kCarouselFirstX + itemPadding * static_cast<float>(shown), 0.0f});
    ++shown;
  }
  if (contentTrans) {
    const glm::vec2 size = contentTrans->SizeDelta();
    contentTrans->SetSizeDelta(
        {2.0f * kCarouselFirstX + itemPadding * static_cast<float>(std::max(0, shown - 1)), size.y});
    const int index = std::max(0, balls->GetPlayerIndexById(target));
    // Indices 0 to 2 leave the content at its start, and index 4 moves it two paddings to the
    // left. The vertical position is kept.
    contentTrans->SetAnchoredPosition(
        {-itemPadding * static_cast<float>(std::max(0, index - 2)), contentTrans->AnchoredPosition().y});
  }
  OnHandleItemClick(target);
}

// While UserStateInfo is 1 a single video is enough for any ball, whatever the table says. The
// counter in OnHandleItemClick and the check in OnRewardUnlock both ask here, so the number shown
// and the number required follow one rule.
int GameHomePart::VideosNeeded(int playerID) {
  if (LogEventManager::HasInstance() && LogEventManager::Instance()->UserStateInfo == 1) return 1;
  return PlayerInfoManager::Instance()->GetADByID(playerID);
}

void GameHomePart::OnHandleItemClick(int id) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  user->UpdateGainPlayer(id, true);
  // Every item is told the new id, not just the touched one, so that the previous choice can drop
  // its highlight.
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
    // When both ways to pay are open, the buttons stand leftValue to either side of the centre; a
    // lone button gets 0 and sits in the middle.
    const float side = gold && video ? leftValue : 0.0f;
    place(useGoldBtn, -side, -upValue);
    place(useADBtn, side, -upValue);
    if (video) {
      const int need = VideosNeeded(id);
      // A single video needs no counter. With one of three watched the text reads "1/3" and the
      // advert icon moves 40 to the left to make room; otherwise the icon goes back to the centre.
      SetActive(adTimesText, need >= 2);
      if (need >= 2) SetText(adTimesText, std::to_string(user->GetUnlockPlayerTimes(id)) + "/" + std::to_string(need));
      if (adTrans) adTrans->SetAnchoredPosition(need >= 2 ? glm::vec2(-40.0f, 0.0f) : glm::vec2(0.0f));
    }
  }
  // Called whatever the lock, so a ball not yet owned can be looked at. Putting it in use is a
  // separate step, UpdatePlayerID, taken by the use, gold and video handlers.
  PlayerManager::Instance()->ChangePlayer(selectId);
  OnHandleRefreshRedPoint();
}

void GameHomePart::OnHandleUseBtn() {
  Sound("btn");
  Sound("player1");
  // Stored before OnHandleItemClick runs, because that compares the id with PlayerID to decide
  // whether the used button shows.
  UserDataCtrl::Instance()->UpdatePlayerID(selectId);
  OnHandleItemClick(selectId);
}

void GameHomePart::OnHandleUseGoldBtn() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  const int lock = PlayerInfoManager::Instance()->GetLockTypeById(selectId);
  // The lock is read again from the table rather than inferred from the button, so a free or
  // video-only ball is never charged for.
  if (lock != kGoldLock && lock != kGoldOrVideoLock) {
    engine::Log::Error("GamePanel: ball " + std::to_string(selectId) + " is not sold for gold");
    return;
  }
  const int price = PlayerInfoManager::Instance()->GetCostByID(selectId);
  // A negative price would turn UpdateGold(-price) into a gift of gold, so it ends here.
  if (price < 0) {
    engine::Log::Error("GamePanel: ball " + std::to_string(selectId) + " has no gold price");
    return;
  }
  // Holding exactly the price is enough. With less, nothing is spent and the panel for missing
  // gold opens instead.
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

void GameHomePart::OnHandleUseADBtn() {
  rewardPlayerId_ = selectId;
  // The kind of reward and the ball's id are announced before the video is requested, so listeners
  // have both by the time it starts.
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleRewardType, "type=unlockskin");
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleRewardParam, std::to_string(selectId));
  AdManager::Instance()->ShowRewardAd(OnHandleRewardCallBack::Bind<&GameHomePart::OnRewardUnlock>(this), {});
}

// The reward goes to the ball the video was asked for, even if the carousel moved on meanwhile.
void GameHomePart::OnRewardUnlock() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  const int id = rewardPlayerId_;
  const int count = user->UpdateUnlockPlayerList(id);
  // With three videos needed, counts of 1 and 2 only refresh the counter; the third puts the ball
  // in use.
  if (count >= VideosNeeded(id)) {
    Sound("player1");
    TrackEventManager::Instance()->Track("unlock_skin", "skin_id=" + std::to_string(id) + "&unlock_way=ad");
    user->UpdatePlayerID(id);
  }
  // Selects the rewarded ball again, which also brings its counter and buttons up to date if
  // another one was being viewed.
  OnHandleItemClick(id);
}

void GameHomePart::RefreshLvProgress() {
  const int level = UserDataCtrl::Instance()->LVID();
  // The bar covers five levels at a time. Level 7 gives c = 2: the labels run from 6, the first
  // two are white and the bar is 0.4 full. At level 10 c is 0, so the labels start at 11, none is
  // white and the bar is empty.
  const int c = level % 5;
  for (size_t i = 0; i < lvTexts.size(); ++i) {
    const int n = static_cast<int>(i);
    lvTexts[i]->SetText(std::to_string(level - c + 1 + n));
    lvTexts[i]->SetColor(n < c ? glm::vec4(1.0f) : lvColor);
  }
  if (lvProgressImage) {
    const float fill = static_cast<float>(c) / 5.0f;
    // A fill tween from an earlier refresh may still be running and would overwrite the value set
    // below.
    engine::TweenManager::Main().Kill(lvProgressImage);
    // An unchanged level sets the bar at once; a change slides it over half a second. lastLV is
    // updated only after this comparison.
    if (level == lastLV) {
      lvProgressImage->SetFillAmount(fill);
    } else {
      tweens_.Keep(engine::TweenFillAmount(*lvProgressImage, fill, 0.5f).SetEase(engine::Ease::Linear));
    }
  }
  lastLV = level;
}

// Without a gold text the result is the origin, so a caller gets a valid point either way.
glm::vec3 GameHomePart::GoldTarget() const { return goldNum ? goldNum->GetTransform()->Position() : glm::vec3(0.0f); }

void GameHomePart::ShowGold() { SetText(goldNum, std::to_string(UserDataCtrl::Instance()->GoldNum())); }

void GameHomePart::OnHandleUpdatePlayerID(int /*playerID*/) {
  // The id in the message is ignored in favour of the stored one, so the view follows the progress
  // record.
  OnHandleItemClick(UserDataCtrl::Instance()->PlayerID());
  for (auto& item : itemArr) item->RefreshItemState();
}

void GameHomePart::OnHandleGoldMessage() { ShowGold(); }

void GameHomePart::OnHandleRefreshRedPoint() {
  UserDataCtrl::Instance()->RollDailyOver();  // yesterday's finished challenge must not keep today's dot off
  SetActive(shopPoint, RedDots::Store());
  SetActive(signPoint, RedDots::Sign());
  SetActive(dailyPoint, RedDots::Daily());
}

}  // namespace pawbeat
