/*
 * Drives one song row from creation to play. Create loads the template, Init binds and wires it
 * once, ShowSong fills in what comes from the song table, and RefreshItem what comes from the
 * player's record. Playing leaves through callBack, directly or after a rewarded video. Previews
 * load in the background: each start takes a number from a counter shared by the rows, and
 * completion compares it to tell whether this row's preview is still the newest.
 */
#include "game/ui/screens/songs/SongItem.h"

#include <glm/vec3.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/SongListManager.h"
#include "game/core/GameTools.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/mysongs/OwnSongIds.h"
#include "game/net/WebRequestManager.h"
#include "game/presentation/AudioManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/services/TrackDataCtrl.h"
#include "game/services/TrackEventManager.h"
#include "game/ui/NullSafe.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/ScreenTables.h"
#include "game/ui/SpriteWords.h"
#include "game/ui/screens/run/GamePanel.h"

namespace pawbeat {
namespace {

constexpr float kSpinDegreesPerSecond = 60.0f;

}  // namespace

std::unique_ptr<SongItem> SongItem::Create(const std::string& path, engine::Transform* parent) {
  engine::GameObject* object = GameTools::ResourceLoad(path, parent);
  if (!object) return nullptr;
  auto item = std::make_unique<SongItem>();
  item->itemObj = object;
  item->container_ = object->GetComponent<PanelContainer>();
  if (item->container_) item->container_->PackDic();
  return item;
}

SongItem::~SongItem() {
  // A video still showing for this row must not call back into a row that is gone.
  if (AdManager::HasInstance()) {
    AdManager* ads = AdManager::Instance();
    // Compared with this row's own binding, so a callback set by another row or screen stays in
    // place.
    if (ads->rewardCallBack == OnHandleRewardCallBack::Bind<&SongItem::OnHandleReward>(this)) ads->rewardCallBack = {};
  }
}

void SongItem::DestroyItem() {
  // The cached widgets go with the object, so their pointers are cleared as well. A later ShowSong
  // then just notes the id and name and stops at the missing container.
  if (itemObj) engine::GameObject::DestroyImmediate(itemObj);
  itemObj = nullptr;
  container_ = nullptr;
  icon = label = mask = difficult = nullptr;
  playAuditionBtn = pauseAuditionBtn = playBtn = playVideoBtn = itemBtn = continueBtn = nullptr;
  songNameText = score = songInfo = lvText = nullptr;
  lockObj = scoreBG = starArrObj = nullptr;
  starArr.clear();
}

// Meant to run once for a row: a second call would append the same stars again. Use ShowSong to
// change the song.
void SongItem::Init(int songId, CallBack handler) {
  SongID = songId;
  callBack = std::move(handler);
  if (!container_) return;

  using S = SongItem;
  static constexpr WidgetSlot<S> kWidgets[] = {
      {"Icon", Into<&S::icon>},
      {"Label", Into<&S::label>},
      {"Mask", Into<&S::mask>},
      {"Difficult", Into<&S::difficult>},
      {"PlayAuditionBtn", Into<&S::playAuditionBtn>},
      {"PauseAuditionBtn", Into<&S::pauseAuditionBtn>},
      {"PlayBtn", Into<&S::playBtn>},
      {"PlayVideoBtn", Into<&S::playVideoBtn>},
      {"ItemBtn", Into<&S::itemBtn>},
      {"ContinueBtn", Into<&S::continueBtn>},
      {"SongName", Into<&S::songNameText>},
      {"Score", Into<&S::score>},
      {"SongInfo", Into<&S::songInfo>},
      {"LvText", Into<&S::lvText>},
      {"Lock", Into<&S::lockObj>},
      {"ScoreBG", Into<&S::scoreBG>},
      {"StarArr", Into<&S::starArrObj>},
  };
  static constexpr ButtonSlot<S> kButtons[] = {
      {Into<&S::playBtn>, Call<&S::OnHandlePlayBtn>},
      {Into<&S::continueBtn>, Call<&S::OnHandlePlayBtn>},
      {Into<&S::playVideoBtn>, Call<&S::OnHandlePlayVideoBtn>},
      {Into<&S::itemBtn>, Call<&S::OnHandleItemBtn>, Click::Silent},
      {Into<&S::playAuditionBtn>, Call<&S::OnHandlePlayAudition>, Click::Silent},
      {Into<&S::pauseAuditionBtn>, Call<&S::OnHandlePauseAuditionClick>, Click::Silent},
  };
  BindWidgets(*this, container_, "SongItem", kWidgets);
  WireButtons(*this, kButtons);

  if (starArrObj) {
    engine::Transform* stars = starArrObj->GetTransform();
    for (int i = 0; i < stars->ChildCount(); ++i) {
      if (auto* star = stars->GetChild(i)->GetGameObject()->GetComponent<engine::Image>()) starArr.push_back(star);
    }
  }
  // Needs the widgets bound above. The loading flag is still false on a new row, so this hides the
  // spinner and shows the preview's play button.
  SetBtnState();
  ShowSong(songId);
}

void SongItem::ShowSong(int songId) {
  SongID = songId;
  const SongList* song = SongListManager::Instance()->GetSongByID(songId);
  songName = song ? song->name : std::string();
  if (!container_) return;
  if (songNameText) songNameText->SetText(songName);
  if (icon && song) icon->SetSprite("SongIcon", song->icon);
  const std::string badge = song ? song->label : std::string();
  SetActive(label, !badge.empty());
  if (label && !badge.empty()) label->SetSprite("Song", badge);
  // Any badge other than "hot" gets the "new" words; with an empty badge that does not show, since
  // the label was hidden above.
  if (engine::Text* words = SpriteWords(label)) {
    if (badge == "hot") {
      words->SetKey("songitem.hot");
    } else {
      words->SetKey("songitem.new");
    }
  }
  const std::string level = song ? song->difficult : std::string();
  SetActive(difficult, !level.empty());
  SetActive(lvText, !level.empty());
  if (!level.empty()) {
    if (difficult) difficult->SetSprite("Song", level);
    if (lvText && level == "hard") lvText->SetKey("songitem.hard");
    if (lvText && level == "expert") lvText->SetKey("songitem.expert");
  }
  RefreshItem();
}

void SongItem::RefreshItem() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  const bool last = user->LastSongID() == SongID;
  // The player's own songs are theirs from the start.
  const bool unlocked = user->GetSongLockType(SongID) == 1 || IsOwnSong(SongID);
  // Exactly one of the three is shown. Being the last song played wins over the lock: such a row
  // offers continue, even if its lock type says locked.
  SetActive(continueBtn, last);
  SetActive(playBtn, !last && unlocked);
  SetActive(playVideoBtn, !last && !unlocked);
  const bool played = user->HasSong(SongID);
  // Lock, score and stars follow the saved song record, while the buttons above follow the lock
  // type.
  SetActive(lockObj, !played && !IsOwnSong(SongID));
  SetActive(scoreBG, played);
  SetActive(starArrObj, played);
  SetActive(score, played);
  if (played) {
    SetStarCount(user->GetSongStar(SongID));
    if (score) score->SetFormat("songitem.score", {{"score", std::to_string(user->GetSongScore(SongID))}});
  }
}

void SongItem::SetStarCount(int count) {
  // Stars fill in child order: a count of 2 with three images gives star2, star2, star1. A count
  // above the number of images lights them all.
  for (size_t i = 0; i < starArr.size(); ++i)
    starArr[i]->SetSprite("Song", static_cast<int>(i) < count ? "star2" : "star1");
}

void SongItem::SetBtnState() {
  // Must come before the flag is cleared. During loading it leaves the spinner on, and
  // OnAuditionDone hides it when the download reports back.
  SetActive(mask, auditionState);
  ShowAuditionButtons(false);
  auditionState = false;
}

void SongItem::ShowAuditionButtons(bool playing) {
  SetActive(playAuditionBtn, !playing);
  SetActive(pauseAuditionBtn, playing);
}

void SongItem::OnHandlePlayBtn() {
  GamePanel::EnterType = "normal";
  TrackDataCtrl::Instance()->UpdateSongName(songName, "normal");
  if (callBack) callBack(0, SongID);
}

void SongItem::OnHandlePlayVideoBtn() {
  MessageManager::BroadMessage(MessageNames::OnHandleRewardType, std::string("type=unlocksong"));
  MessageManager::BroadMessage(MessageNames::OnHandleRewardParam, std::to_string(SongID));
  AdManager::Instance()->ShowRewardAd(OnHandleRewardCallBack::Bind<&SongItem::OnHandleReward>(this), {});
}

void SongItem::OnHandleReward() {
  // Has to run first, because the lines below already change the entry type and the song name of
  // the run record.
  if (beforePlay) beforePlay();
  GamePanel::EnterType = "ad";
  TrackDataCtrl::Instance()->UpdateSongName(songName, "ad");
  TrackEventManager::Instance()->Track("unlock_song", "songname=" + songName + "&unlock_way=ad");
  // The song is added before the refresh so that the row is repainted from the new record. The
  // callback comes last, once the row is up to date.
  UserDataCtrl::Instance()->AddSongData(SongID);
  RefreshItem();
  if (callBack) callBack(0, SongID);
}

void SongItem::OnHandlePlayAudition() {
  // A second press while loading is ignored, so one row does not restart its own download.
  if (auditionState) return;
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleAuditionID, SongID);
  // Set after the broadcast, so a listener that resets rows on this message cannot clear the new
  // flag.
  auditionState = true;
  // Raised before the running download is disposed of. If row A loads as 4 and row B starts 5, A's
  // cancelled completion finds 4 against 5 and does not show as playing, even if it reports during
  // the dispose call.
  const int preview = ++previewSerial_;
  WebRequestManager::Instance()->DisposeDownRequest();
  // The download can outlive the row. alive_ is owned by the row alone, so once it has expired the
  // callbacks return without touching `this`.
  std::weak_ptr<bool> alive = alive_;
  AudioManager::Instance()->DownLoadBGMusic(
      SongID, AudioManager::ProgressBack::FromCallable([this, alive](float progress) {
        if (!alive.expired()) OnAuditionProgress(progress);
      }),
      AudioManager::TextBack::FromCallable([this, alive, preview](std::string res) {
        if (!alive.expired()) OnAuditionDone(preview, res);
      }));
}

void SongItem::OnAuditionProgress(float /*progress*/) {
  if (!mask) return;
  // The spinner appears with the first progress report, not with the press, and turns only when a
  // report comes.
  SetActive(mask, true);
  // Clockwise as the player sees it: a negative turn about the screen's depth axis.
  engine::Transform* spinner = mask->GetTransform();
  glm::vec3 euler = spinner->LocalEulerAngles();
  // Scaled by frame time, so the speed does not depend on the frame rate: a frame of 0.05 seconds
  // turns it by 3 degrees.
  euler.z -= kSpinDegreesPerSecond * engine::Time::DeltaTime();
  spinner->SetLocalEulerAngles(euler);
}

void SongItem::OnAuditionDone(int preview, const std::string& res) {
  // Cut short by a newer preview (its cancel reports an empty text too) or reset meanwhile: back to idle.
  const bool current = auditionState && preview == previewSerial_;
  auditionState = false;
  SetActive(mask, false);
  // A text that is not empty counts as a failure and brings back the play button, so the preview
  // can be tried again. The pause button needs both a current preview and an empty text.
  ShowAuditionButtons(current && res.empty());
}

void SongItem::OnHandlePauseAuditionClick() {
  // Pausing returns the row to idle and keeps no position, so the next press goes through the
  // whole load again.
  SetBtnState();
  AudioManager::Instance()->StopBGMusic();
}

}  // namespace pawbeat
