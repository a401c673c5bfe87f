/*
 * Builds a song row from a template and carries its unlocking by rewarded video. Create loads the
 * object, Init stores the song and wires the button, a press asks AdManager for the video, and the
 * reward handler records the song before calling the row's handler. Init has to run before a
 * press, since the id and name used later are set there.
 */
#include "game/ui/screens/SongItem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/SongListManager.h"
#include "game/core/GameTools.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/core/PanelLinks.h"
#include "game/presentation/AudioManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/services/TrackDataCtrl.h"
#include "game/services/TrackEventManager.h"
#include "game/ui/screens/GamePanel.h"
#include "game/ui/PanelContainer.h"

namespace pawbeat {

std::unique_ptr<SongItem> SongItem::Create(const std::string& path, engine::Transform* parent) {
  engine::GameObject* object = GameTools::ResourceLoad(path, parent);
  if (!object) return nullptr;
  auto item = std::make_unique<SongItem>();
  item->itemObj = object;
  item->container_ = object->GetComponent<PanelContainer>();
  // Packed before Init asks for widgets by name. A template without a container still gives a row,
  // but one with no label or button wired.
  if (item->container_) item->container_->PackDic();
  return item;
}

SongItem::~SongItem() {
  // A video still showing for this row must not call back into a row that is gone.
  if (AdManager::HasInstance()) {
    AdManager* ads = AdManager::Instance();
    // The comparison includes this row, so a callback registered by another row stays in place.
    if (ads->rewardCallBack == OnHandleRewardCallBack::Bind<&SongItem::OnHandleReward>(this)) ads->rewardCallBack = {};
  }
}

// Both pointers are cleared, so a second call does nothing.
void SongItem::DestroyItem() {
  if (itemObj) engine::GameObject::DestroyImmediate(itemObj);
  itemObj = nullptr;
  container_ = nullptr;
}

void SongItem::Init(int songId, CallBack handler) {
  SongID = songId;
  songName = SongListManager::Instance()->GetSongName(songId);
  callBack = std::move(handler);
  // The song and handler are stored before this check, so OnHandleReward has them even without
  // widgets.
  if (!container_) return;
  if (auto* label = container_->Get<engine::Text>("SongName")) label->SetText(songName);
  if (auto* play = container_->Get<engine::Button>("PlayVideoBtn")) play->AddListener([this] { OnHandlePlayVideoBtn(); });
}

void SongItem::OnHandlePlayVideoBtn() {
  AudioManager::Instance()->PlayOneShot("btn");
  MessageManager::BroadMessage(MessageNames::OnHandleRewardType, std::string("type=unlocksong"));
  MessageManager::BroadMessage(MessageNames::OnHandleRewardParam, std::to_string(SongID));
  AdManager::Instance()->ShowRewardAd(OnHandleRewardCallBack::Bind<&SongItem::OnHandleReward>(this), {});
}

void SongItem::OnHandleReward() {
  if (beforePlay) beforePlay();
  GamePanel::EnterType = "ad";
  TrackDataCtrl::Instance()->UpdateSongName(songName, "ad");
  TrackEventManager::Instance()->Track("unlock_song", "songname=" + songName + "&unlock_way=ad");
  UserDataCtrl::Instance()->AddSongData(SongID);
  // Called last, so the handler finds the song already added to the player's record.
  if (callBack) callBack(0, SongID);
}

}  // namespace pawbeat
