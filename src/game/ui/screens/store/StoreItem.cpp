/*
 * Shows one ball for sale or use and carries out the press on it. The constructor binds the
 * widgets, reads the lock type and price, wires the buttons and ends with RefreshItem, which
 * derives what is visible from the progress record. The select and gold handlers change the record
 * first and then call Report, so that the store's refresh reads the new state. The video path is
 * split in two: the press starts the advert, and OnRewardUnlock finishes later, with or without
 * the slot.
 */
#include "game/ui/screens/store/StoreItem.h"

#include <set>
#include <type_traits>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/CsvCell.h"
#include "game/config/PlayerInfo.h"
#include "game/config/PlayerInfoManager.h"
#include "game/core/GameReset.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/presentation/AudioManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/services/LogEventManager.h"
#include "game/services/TrackEventManager.h"
#include "game/ui/NullSafe.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/ScreenTables.h"
#include "game/ui/SpriteWords.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

void Sound(const char* name) { AudioManager::Instance()->PlayOneShot(name); }

// Without a LogEventManager instance the answer is no, and the price's own video count applies.
bool OneVideoGroup() { return LogEventManager::HasInstance() && LogEventManager::Instance()->UserStateInfo == 1; }

// Balls whose unreadable cost was already reported: the store rebuilds its rows on every opening, and one line
// per fault is enough.
std::set<int>& ReportedCosts() {
  static std::set<int> reported;
  // The comma expression runs the registration once, on the first call. The release callback
  // empties the set, so a faulty cost can be logged again after it.
  static bool registered = (GameReset::RegisterRelease([] { reported.clear(); }), true);
  (void)registered;
  return reported;
}

}  // namespace

// "300_2" gives 300 gold and 2 videos, "300" gives 300 of both. A third part or a negative number
// is refused like a part that is no number.
std::optional<StoreItem::Price> StoreItem::ReadPrice(const PlayerInfo& info) {
  const std::vector<std::string> parts = csv::Split(info.cost, '_');
  std::optional<int> gold = csv::ParseInt(parts[0]);
  std::optional<int> videos = parts.size() == 2 ? csv::ParseInt(parts[1]) : gold;
  if (parts.size() <= 2 && gold && videos && *gold >= 0 && *videos >= 0) return Price{*gold, *videos};
  // insert reports true only the first time an id goes in, which keeps the log to one line per
  // ball.
  if (ReportedCosts().insert(info.id).second) {
    engine::Log::Error("StoreItem: ball " + std::to_string(info.id) + " has the cost \"" + info.cost +
                       "\", which is no price; the store does not sell it");
  }
  return std::nullopt;
}

// Looks the ball up by id rather than through a slot, so the reward handler can ask after its slot
// is gone. The price is checked before the group: a ball with an unreadable cost stays at -1 even
// in the one-video group.
int StoreItem::VideosNeeded(int id) {
  const PlayerInfo* info = PlayerInfoManager::Instance()->FindPlayer(id);
  if (!info) return -1;
  std::optional<Price> price = ReadPrice(*info);
  if (!price) return -1;
  return OneVideoGroup() ? 1 : price->videos;
}

StoreItem::StoreItem(engine::GameObject* slot, const PlayerInfo& info, ClickCallBack callBack)
    : ItemID(info.id), clickCallBack(std::move(callBack)), slotObj(slot), alive_(std::make_shared<StoreItem*>(this)) {
  using S = StoreItem;
  // "Icon" is listed twice because the same widget serves as the image and as the button.
  static constexpr WidgetSlot<S> kWidgets[] = {
      {"LabelImage", Into<&S::labelImage>}, {"OKImage", Into<&S::okImage>},   {"Icon", Into<&S::icon>},
      {"Icon", Into<&S::iconBtn>},          {"RedPoint", Into<&S::redPoint>}, {"GoldCount", Into<&S::goldCount>},
      {"ADCount", Into<&S::adCount>},       {"GoldBtn", Into<&S::goldBtn>},   {"ADBtn", Into<&S::adBtn>},
      {"SelectBtn", Into<&S::selectBtn>},
  };
  // Each press plays the slot's own sounds.
  static constexpr ButtonSlot<S> kButtons[] = {
      {Into<&S::iconBtn>, Call<&S::OnHandleIconBtn>, Click::Silent},
      {Into<&S::selectBtn>, Call<&S::OnHandleSelectBtn>, Click::Silent},
      {Into<&S::goldBtn>, Call<&S::OnHandleGoldBtn>, Click::Silent},
      {Into<&S::adBtn>, Call<&S::OnHandleADBtn>, Click::Silent},
  };
  if (PanelContainer* c = slotObj ? slotObj->GetComponent<PanelContainer>() : nullptr) {
    c->PackDic();
    BindWidgets(*this, c, "StoreItem", kWidgets);
  }
  // The card's colour tells the ball's rarity.
  if (engine::Image* card = slotObj ? slotObj->GetComponent<engine::Image>() : nullptr) {
    // Other quality values leave the card with the sprite of its template.
    if (info.quality.size() == 1 && info.quality[0] >= '1' && info.quality[0] <= '4') {
      card->SetSprite("Store", "slot_" + info.quality);
    }
  }
  if (icon) {
    icon->SetSprite("Cat", info.icon);
    // The native size comes from the sprite, so the sprite has to be set first.
    icon->SetNativeSize();
  }
  if (labelImage) {
    SetActive(labelImage, !info.label.empty());
    if (!info.label.empty()) labelImage->SetSprite("Store", info.label);
    if (engine::Text* words = SpriteWords(labelImage)) {
      if (info.label == "hot") {
        words->SetKey("store.hot");
      } else {
        words->SetKey("store.new");
      }
    }
  }
  SetActive(redPoint, false);

  // Only a ball that is sold needs a readable cost; a free or hidden one never shows it.
  lockType = PlayerInfoManager::Instance()->GetLockTypeById(ItemID);
  // Lock type 1 is sold for gold and 2 for videos. For other types both needs stay at -1, which
  // keeps the purchase buttons hidden.
  if (lockType == 1 || lockType == 2) {
    if (std::optional<Price> price = ReadPrice(info)) {
      goldNeed = price->gold;
      adNeed = OneVideoGroup() ? 1 : price->videos;
    }
  }

  WireButtons(*this, kButtons);
  // Comes last because it reads the lock type and both prices set above.
  RefreshItem();
}

StoreItem::~StoreItem() = default;

// At most one of the mark and the three action buttons ends up visible: selected wins over owned,
// and owned over the lock type. An unowned ball of lock type 2 with 1 of 3 videos watched shows
// the video button and "1/3". A ball that is neither owned nor priced shows none of them.
void StoreItem::RefreshItem() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  const bool selected = user->PlayerID() == ItemID;
  const bool owned = user->GainedPlayer(ItemID);
  SetActive(okImage, selected);
  SetActive(selectBtn, !selected && owned);
  SetActive(goldBtn, !selected && !owned && lockType == 1 && goldNeed >= 0);
  SetActive(adBtn, !selected && !owned && lockType == 2 && adNeed >= 0);
  SetActive(redPoint, !user->GetGainPlayerState(ItemID));
  if (!selected) {
    if (adCount) {
      adCount->SetText(std::to_string(user->GetUnlockPlayerTimes(ItemID)) + "/" + std::to_string(adNeed));
    }
    if (goldCount) goldCount->SetText(std::to_string(goldNeed));
  }
}

void StoreItem::SetSelectState(int id) {
  const glm::vec3 size(id == ItemID ? scale : 1.0f);
  if (icon) icon->GetTransform()->SetLocalScale(size);
  if (labelImage) labelImage->GetTransform()->SetLocalScale(size);
}

// Resetting alive_ makes the weak pointer held by a pending reward handler expire, so a video that
// ends later does not call into this slot. Clearing the pointers keeps the item from reaching
// widgets destroyed with the slot object. A second call finds nothing left to destroy.
void StoreItem::Dispose() {
  clickCallBack = nullptr;
  alive_.reset();
  if (slotObj) engine::GameObject::DestroyImmediate(slotObj);
  slotObj = nullptr;
  labelImage = icon = nullptr;
  okImage = redPoint = nullptr;
  goldCount = adCount = nullptr;
  iconBtn = goldBtn = adBtn = selectBtn = nullptr;
}

// Does nothing once Dispose has dropped the handler.
void StoreItem::Report(int id) const {
  if (clickCallBack) clickCallBack(id, 0);
}

// Looking at a ball leaves the player's selection alone; only the report goes out.
void StoreItem::OnHandleIconBtn() {
  SetActive(redPoint, false);
  Sound("playerclick");
  Report(ItemID);
}

void StoreItem::OnHandleSelectBtn() {
  SetActive(redPoint, false);
  Sound("playerclick");
  Sound("player1");
  UserDataCtrl::Instance()->UpdatePlayerID(ItemID);
  Report(ItemID);
}

void StoreItem::OnHandleGoldBtn() {
  Sound("playerclick");
  if (goldNeed < 0) return;  // no readable price: nothing is sold (the button is not shown either)
  UserDataCtrl* user = UserDataCtrl::Instance();
  // Gold equal to the price is enough: 300 gold buys a ball for 300. With less, the record stays
  // untouched and nothing is reported.
  if (user->GoldNum() < goldNeed) {
    UIPanelManager::Instance()->OpenPanel(PanelType::LackGoldPanel);
    return;
  }
  Sound("player1");
  user->UpdateGold(-goldNeed);
  user->UpdatePlayerID(ItemID);
  Report(ItemID);
}

void StoreItem::OnHandleADBtn() {
  Sound("playerclick");
  if (adNeed < 0) return;
  // The two messages name the kind of reward and the ball, and go out before the advert is
  // requested.
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleRewardType, "type=unlockskin");
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleRewardParam, std::to_string(ItemID));
  const int id = ItemID;
  std::weak_ptr<StoreItem*> slot = alive_;
  // The lambda captures the id and a weak pointer, not `this`, because the store may rebuild its
  // rows before the reward arrives.
  AdManager::Instance()->ShowRewardAd(OnHandleRewardCallBack::FromCallable([id, slot] { OnRewardUnlock(id, slot); }),
                                      {});
}

// Counts the video first, then unlocks once the count reaches the need. With 3 needed, the second
// video only refreshes the slots to "2/3" and the third selects the ball and reports it. If the
// slot is gone, the record is still updated and only the reports are skipped.
void StoreItem::OnRewardUnlock(int id, const std::weak_ptr<StoreItem*>& slot) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  const int watched = user->UpdateUnlockPlayerList(id);
  const int needed = VideosNeeded(id);
  std::shared_ptr<StoreItem*> item = slot.lock();
  if (needed >= 0 && watched >= needed) {
    Sound("player1");
    TrackEventManager::Instance()->Track("unlock_skin", "skin_id=" + std::to_string(id) + "&unlock_way=ad");
    user->UpdatePlayerID(id);
    if (item) (*item)->Report(id);
  }
  // Id -1 refreshes the slots and leaves the shown ball as it is, which a video short of the
  // unlock needs.
  if (item) (*item)->Report(-1);
}

}  // namespace pawbeat
