/*
 * Shows a finished run's stars, score and gold, stores the result, and leads on to the next song.
 * Opening the screen saves the result and picks nextSongId, then builds the list of locked songs.
 * With three stars a needle swings over a wheel, and its position sets the multiplier for the gold
 * offered for a video. The buttons end in handlers that write the run's tracking record before a
 * new song name goes into it, then close the screen and start a song or open the song list.
 */
#include "game/ui/screens/result/CelebratePanel.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/PlayerInfoManager.h"
#include "game/config/PoolType.h"
#include "game/config/SongListManager.h"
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
#include "game/services/TrackDataCtrl.h"
#include "game/services/TrackEventManager.h"
#include "game/ui/NullSafe.h"
#include "game/ui/ScreenTables.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/run/GamePanel.h"

namespace pawbeat {

void CelebratePanel::OnAwaken() {
  // Without a container nothing is bound and no message is heard; the other methods therefore
  // check their widgets for null before use.
  if (!panelContainer) return;
  static constexpr WidgetSlot<CelebratePanel> kWidgets[] = {
      {"VideoBtn", Into<&CelebratePanel::videoBtn>},   {"NoBtn", Into<&CelebratePanel::noBtn>},
      {"CloseBtn", Into<&CelebratePanel::closeBtn>},   {"RestartBtn", Into<&CelebratePanel::restartBtn>},
      {"ReplayBtn", Into<&CelebratePanel::replayBtn>}, {"SongName", Into<&CelebratePanel::songNameText>},
      {"Score", Into<&CelebratePanel::scoreText>},     {"GoldNum", Into<&CelebratePanel::goldNumText>},
      {"Gold", Into<&CelebratePanel::goldText>},       {"Times", Into<&CelebratePanel::timesText>},
      {"StarArr", Into<&CelebratePanel::starArr>},     {"CrownArr", Into<&CelebratePanel::crownArr>},
      {"CupArr", Into<&CelebratePanel::cupArr>},       {"StarNArr", Into<&CelebratePanel::starNArr>},
      {"LineTrans", Into<&CelebratePanel::lineTrans>}, {"Circle", Into<&CelebratePanel::circle>},
      {"SongList", Into<&CelebratePanel::songList>},   {"Content", Into<&CelebratePanel::content>},
      {"NewRecord", Into<&CelebratePanel::newRecord>}, {"CircleBG", Into<&CelebratePanel::circleBG>},
      {"Effect", Into<&CelebratePanel::effect>},
  };
  // Routed through CelebrateLogic, which calls the matching handler below.
  static constexpr ButtonSlot<CelebratePanel> kButtons[] = {
      {Into<&CelebratePanel::videoBtn>, VideoBtnType},
      {Into<&CelebratePanel::noBtn>, PanelBtnType::CelebratePanel_NextBtn},
      {Into<&CelebratePanel::closeBtn>, PanelBtnType::CelebratePanel_HomeBtn},
      {Into<&CelebratePanel::restartBtn>, PanelBtnType::CelebratePanel_RestartBtn},
      {Into<&CelebratePanel::replayBtn>, PanelBtnType::CelebratePanel_ReturnBtn},
  };
  static constexpr MessageSlot<CelebratePanel> kMessages[] = {
      {MessageNames::OnHandleGoldMessage, Call<&CelebratePanel::OnHandleGoldMessage>},
      {MessageNames::OnHandlePauseState, Call<&CelebratePanel::OnHandlePauseState>},
      {MessageNames::OnHandleAuditionID, Call<&CelebratePanel::OnHandleAuditionID>},
  };
  BindWidgets(*this, panelContainer, "CelebratePanel", kWidgets);
  WireButtons(*this, kButtons);
  // The highlights start dark: the needle lights one as soon as it enters a zone.
  if (circle) {
    for (int i = 0; i < circle->ChildCount(); ++i) {
      if (auto* image = circle->GetChild(i)->GetGameObject()->GetComponent<engine::Image>()) image->SetEnabled(false);
    }
  }
  ListenAll(*this, messages_, kMessages);
}

void CelebratePanel::RemoveListeners() { messages_.RemoveAll(); }

void CelebratePanel::OnOpenPanel() {
  BasePanel::OnOpenPanel();
  UserDataCtrl* user = UserDataCtrl::Instance();
  user->UpdateCelebrateCount();
  user->UpdateLevelID();
  // The lookup uses the level id as it stands after UpdateLevelID, so these calls keep their
  // order. A negative answer means there is no player to pass on.
  const int target = PlayerInfoManager::Instance()->GetPlayerID(user->LVID());
  if (target >= 0) user->UpdateLockPlayer(target);
  GameCommons::SetCameraState(4);
  // The result and the next song's unlock first: a song this result has just unlocked is not offered for a video.
  RefreshPanel();
  RefreshSongArr();
  AdManager::Instance()->HideBannerAd(false);

  PlayerManager* run = PlayerManager::Instance();
  TrackEventManager* track = TrackEventManager::Instance();
  if (user->TotalGameNum() == 2) track->Track("rookie_secondoverpage", "songname=" + run->PlayingSongName);
  track->Track("enter_overpage",
               "songname=" + run->PlayingSongName + "&revive_num=" + std::to_string(run->ReviveCount));
}

// Rebuilds the list from nothing on each opening, so songs unlocked since the last time drop out.
// Without a content node the old rows are still removed and the list stays empty.
void CelebratePanel::RefreshSongArr() {
  for (auto& item : songItems) item->DestroyItem();
  songItems.clear();
  if (!content) return;
  std::vector<SongList> locked = SongListManager::Instance()->GetUnlockSongArr();
  float y = 0.0f;
  for (size_t i = 0; i < locked.size(); ++i) {
    std::unique_ptr<SongItem> item = SongItem::Create(itemPath, content);
    if (!item) break;  // the loader said why; one line is enough
    const int index = static_cast<int>(i);
    item->Init(locked[i].id, [this, index](int, int songId) { OnHandleItemClick(index, songId); });
    // A video granted here starts another song: the finished run's record is settled before it is re-aimed.
    item->beforePlay = [this] { SettleRun(); };
    if (auto* rect = item->itemObj->GetComponent<engine::RectTransform>()) {
      // Rows are stacked downwards by their centres, with y as the running top edge. For rows 100
      // high the first sits at -50 and y becomes -112; the second sits at -162 and y becomes -224.
      rect->SetAnchoredPosition({0.0f, y - rect->SizeDelta().y * 0.5f});
      y -= rect->SizeDelta().y + 12.0f;
    }
    songItems.push_back(std::move(item));
  }
  if (auto* rect = content->GetGameObject()->GetComponent<engine::RectTransform>()) {
    // y has run negative, so -y is the height of all rows, including the gap of 12 after the last:
    // 224 for two rows of 100. Setting the position to 0 brings the list back to its top.
    rect->SetSizeDelta({rect->SizeDelta().x, -y});
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, 0.0f});
  }
  for (auto& item : songItems) item->SetBtnState();
}

void CelebratePanel::RefreshPanel() {
  PlayerManager* run = PlayerManager::Instance();
  UserDataCtrl* user = UserDataCtrl::Instance();
  const int songId = run->ToPalyMp3ID;
  const bool daily = PanelLinks::DailyState;

  SetActive(starArr, run->EndlessTimes == 1);
  SetActive(crownArr, run->EndlessTimes == 2);
  SetActive(cupArr, run->EndlessTimes == 3);
  isOpenPanel = true;
  // Lets the needle move again after a video request or a close has stopped it.
  stopState = false;
  PlayEffect(false);

  // The comparison has to come before UpdateSongData receives this run's score, or the run would
  // be measured against itself. An equal score is not a new record.
  SetActive(newRecord, user->GetSongScore(songId) < run->PlayingScore);
  if (!daily) user->UpdateSongData(songId, run->StarCount, run->PlayingScore);
  SetActive(restartBtn, !daily);
  SetActive(noBtn, !daily);
  SetActive(replayBtn, daily);

  run->ShowPlayer(run->StarCount < 3 ? "Cat_cry" : "");
  SetStar(run->StarCount);
  SetSongList(run->StarCount == 3);

  SetText(songNameText, run->PlayingSongName);
  SetText(goldNumText, std::to_string(user->GoldNum()));
  SetText(goldText, std::to_string(run->PlayingGoldNum));
  SetText(scoreText, std::to_string(run->PlayingScore));

  if (user->IsNewPlayer()) {
    TrackEventManager::Instance()->Track("rookie_firstoverpage", "songname=" + run->PlayingSongName);
    user->UpdateNewPlayer();
  }

  const SongList* next = SongListManager::Instance()->GetNextSongByID(songId);
  // The stars stored for the song decide, not those of this run. A song that already holds three
  // therefore still leads on to the next one after a weaker run. A daily run stores nothing here,
  // so only earlier stars count for it.
  if (next && user->GetSongStar(songId) == 3) {
    TrackEventManager::Instance()->Track("unlock_song", "songname=" + next->name + "&unlock_way=normal");
    nextSongId = next->id;
    user->AddSongData(next->id);
  } else {
    // Falls back to the same song both when the stars are short and when there is no next song, so
    // nextSongId is set on either branch.
    nextSongId = songId;
  }
  // Short of three stars the button plays the same song again, and says so.
  if (noBtn) {
    for (engine::Text* label : noBtn->GetGameObject()->GetComponentsInChildren<engine::Text>(true)) {
      label->SetKey(nextSongId == songId ? "result.retry" : "result.next_song");
    }
  }
}

// Puts all slots back to their empty picture, hides the earned marks, then reveals them one at a
// time. EndlessTimes picks the picture and the group: 2 for crowns, 3 for cups, any other value
// for stars.
void CelebratePanel::SetStar(int starCount) {
  const int endless = PlayerManager::Instance()->EndlessTimes;
  const std::string empty = endless == 2 ? "huangguan2" : endless == 3 ? "cap2" : "cat_js_xing_a";
  if (starNArr) {
    for (int i = 0; i < starNArr->ChildCount(); ++i) {
      starNArr->GetChild(i)->GetGameObject()->SetActive(true);
      if (auto* image = starNArr->GetChild(i)->GetGameObject()->GetComponent<engine::Image>()) {
        image->SetSprite("Celebrate", empty);
        image->SetNativeSize();
      }
    }
  }
  engine::Transform* group = endless == 2 ? crownArr : endless == 3 ? cupArr : starArr;
  if (group) {
    for (int i = 0; i < group->ChildCount(); ++i) group->GetChild(i)->GetGameObject()->SetActive(false);
  }
  // Stops a reveal left from an earlier opening, whose callbacks would switch marks on again. With
  // no stars the method ends after this, so neither the success sound nor the effect plays.
  starAniSequence.Kill();
  if (starCount <= 0 || !group) return;

  starAniSequence = engine::TweenManager::Main().NewSequence(this);
  // The count is capped by the marks the layout has, so GetChild stays in range even if more stars
  // were earned.
  const int shown = std::min(starCount, group->ChildCount());
  for (int i = 0; i < shown; ++i) {
    engine::Transform* child = group->GetChild(i);
    // The empty slot goes under an earned star: its larger outline would ring the star.
    engine::Transform* slot = starNArr && i < starNArr->ChildCount() ? starNArr->GetChild(i) : nullptr;
    // Mark i appears at i times kStarStep, the first at once. The callback keeps raw pointers to
    // the widgets, which is why Dispose kills the sequence before the base class disposes of the
    // panel.
    starAniSequence.InsertCallback(kStarStep * static_cast<float>(i), [child, slot] {
      if (slot) slot->GetGameObject()->SetActive(false);
      child->GetGameObject()->SetActive(true);
      child->SetLocalScale(glm::vec3(1.6f));
      engine::TweenScale(*child, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
      // The sound's name is built from the object's name in the layout, so renaming a mark there
      // also changes which sound is asked for.
      AudioManager::Instance()->PlayOneShot("star_" + child->GetGameObject()->Name());
    });
  }
  starAniSequence.AppendInterval(kStarTail);
  starAniSequence.AppendCallback([this] {
    AudioManager::Instance()->PlayOneShot("success");
    PlayEffect(true);
    starAniSequence.Kill();
  });
}

void CelebratePanel::PlayEffect(bool play) {
  if (!effect) return;
  engine::Transform* trans = effect->GetTransform();
  // The spin below loops without end, so old tweens must go first; otherwise each new play would
  // add another spin and stopping the effect would leave one running.
  engine::KillTweens(*trans);
  effect->SetActive(play);
  if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) {
    if (play) {
      particles->Play();
    } else {
      particles->Stop(true);
    }
  }
  if (!play) return;
  trans->SetLocalScale(glm::vec3(0.4f));
  engine::TweenScale(*trans, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
  // One full turn in 24 seconds is 15 degrees a second, clockwise because the angle is negative.
  engine::TweenRotateBy(*trans, {0.0f, 0.0f, 1.0f}, -360.0f, 24.0f).SetEase(engine::Ease::Linear).SetLoops(-1);
}

// Three stars show the wheel and leave the list 491 high; otherwise the wheel is hidden and the
// list grows to 800. The wheel's visibility also tells OnUpdaten whether to run.
void CelebratePanel::SetSongList(bool state) {
  SetActive(circleBG, state);
  if (songList) songList->SetSizeDelta(state ? glm::vec2(720.0f, 491.0f) : glm::vec2(720.0f, 800.0f));
}

void CelebratePanel::OnUpdaten() {
  if (!isOpenPanel || stopState) return;
  // Without the wheel (fewer than three stars) there is no bonus to offer: "Gold" keeps the run's own gold.
  if (circleBG && !circleBG->ActiveSelf()) return;
  // The step is scaled by frame time, so the speed does not depend on the frame rate. At 60 frames
  // a second a rate of 80 moves the needle about 1.3 degrees a frame, and 280 about 4.7.
  curValue += engine::Time::DeltaTime() * rotateRate * sign;
  if (lineTrans) lineTrans->SetLocalEulerAngles({0.0f, 0.0f, curValue});
  // The angle may overshoot a limit by part of a step. The sign is set to point inwards rather
  // than flipped, so a needle still outside on the next frame keeps coming back instead of
  // trembling at the edge.
  if (curValue >= maxValue || curValue <= minValue) sign = curValue >= maxValue ? -1.0f : 1.0f;

  struct Zone {
    float low, high;
    int times, index;
    float rate;
  };
  // The index is the highlight's child position under the circle, which rises with the angle.
  // Between zones nothing matches, and the last rate, multiplier and highlight stay: climbing from
  // 50 to 60 the needle still counts as x3 at rate 180.
  static constexpr Zone kZones[] = {
      {60.0f, 80.0f, 2, 4, 80.0f},    {30.0f, 50.0f, 3, 3, 180.0f},  {-20.0f, 20.0f, 5, 2, 280.0f},
      {-50.0f, -30.0f, 3, 1, 180.0f}, {-80.0f, -60.0f, 2, 0, 80.0f},
  };
  for (const Zone& zone : kZones) {
    if (curValue >= zone.low && curValue <= zone.high) {
      rotateRate = zone.rate;
      SetGoldTimes(zone.times, zone.index);
      return;
    }
  }
}

void CelebratePanel::SetGoldTimes(int times, int index) {
  // The label shows the whole multiple, but the bonus is only what comes on top of the run's own
  // gold. At x3 with 50 gold, intTime is 2 and the gold text shows 100.
  intTime = times - 1;
  if (circle) {
    for (int i = 0; i < circle->ChildCount(); ++i) {
      if (auto* image = circle->GetChild(i)->GetGameObject()->GetComponent<engine::Image>()) {
        image->SetEnabled(i == index);
      }
    }
  }
  SetText(timesText, "x" + std::to_string(times));
  SetText(goldText, std::to_string(PlayerManager::Instance()->PlayingGoldNum * intTime));
}

// Fills in the pending tracking record without sending it. SettleRun posts it straight away, while
// the video path posts it only when the reward arrives and the bonus is known.
void CelebratePanel::UpdateRunTrack() {
  PlayerManager* run = PlayerManager::Instance();
  TrackDataCtrl* track = TrackDataCtrl::Instance();
  // The music has stopped by the time the result shows: then the record's own finish time stands, rather than 0.
  const float playing = AudioManager::Instance()->PlayingTime();
  const float time = playing > 0.0f ? playing : track->FinishTime();
  // The pause screen's quit may come before this screen was ever made to hear it; the quit it wrote into the
  // pending record stands either way, and a video closed early does not clear it.
  const bool quit = pauseState || track->Data().isQuit;
  track->UpdateTrackData(run->StarCount == 3, quit, time, run->StarCount, run->PlayingGoldNum, false);
}

void CelebratePanel::SettleRun() {
  PanelLinks::DailyState = false;
  UpdateRunTrack();
  TrackDataCtrl::Instance()->PostTrack();
  // Cleared only after UpdateRunTrack has read it, so a quit from this run does not mark the next
  // one.
  pauseState = false;
}

void CelebratePanel::OnHandleVideoBtn() {
  PanelLinks::DailyState = false;
  UpdateRunTrack();
  pauseState = false;
  // Freezes the needle, and with it intTime: the bonus is worked out again after the video and
  // once more after the diamond effect, and must match what was showing at the press.
  stopState = true;
  AudioManager::Instance()->PlayOneShot("btn");
  MessageManager::BroadMessage(MessageNames::OnHandleRewardType, std::string("type=doublecoin"));
  AdManager::Instance()->ShowRewardAd(OnHandleRewardCallBack::Bind<&CelebratePanel::OnVideoReward>(this), {});
}

void CelebratePanel::OnVideoReward() {
  // This amount goes only into the record; the gold itself is added when the effect ends. Stopped
  // at x5 with 50 gold, it is 4 * 50 = 200.
  const int bonus = intTime * PlayerManager::Instance()->PlayingGoldNum;
  TrackDataCtrl::Instance()->UpdateEndState(3, bonus, true);
  TrackDataCtrl::Instance()->PostTrack();
  AudioManager::Instance()->PlayOneShot("diamond");
  engine::Transform* from = goldText ? goldText->GetTransform() : nullptr;
  const glm::vec3 to = goldNumText ? goldNumText->GetTransform()->Position() : glm::vec3(0.0f);
  EffectManager::Instance()->PlayDiamondEffect(
      from, to, 8, [this] { OnVideoEffectDone(); }, PoolType::UIDiamond);
}

void CelebratePanel::OnVideoEffectDone() {
  GamePanel::EnterType = "normal";
  UserDataCtrl* user = UserDataCtrl::Instance();
  // The gold is added before StartSong, while PlayingGoldNum still belongs to the finished run.
  user->UpdateGold(intTime * PlayerManager::Instance()->PlayingGoldNum);
  SetText(goldNumText, std::to_string(user->GoldNum()));
  GameCommons::SetCameraState(0);
  UIPanelManager::Instance()->ClosePanel(PanelType::CelebratePanel);
  TrackDataCtrl::Instance()->UpdateSongName(SongListManager::Instance()->GetSongName(nextSongId), "normal");
  StartSong(nextSongId);
}

void CelebratePanel::StartSong(int songId) {
  GameCtrl::Instance()->GameReady(songId, 1, AudioLoadFail::Bind<&CelebratePanel::OnLoadFail>(this), false);
}

// The second attempt passes an empty failure callback, so a second failure does not come back here
// and cannot loop. As -1 is not a song's own id, the name for the record is looked up through
// ToPalyMp3ID after the call.
void CelebratePanel::OnLoadFail() {
  GameCtrl::Instance()->GameReady(-1, 1, {}, false);
  TrackDataCtrl::Instance()->UpdateSongName(
      SongListManager::Instance()->GetSongName(PlayerManager::Instance()->ToPalyMp3ID), "normal");
}

void CelebratePanel::OnHandleNoBtn() {
  // Settling comes before UpdateSongName, which puts the coming song's name into the tracking
  // data; the other way round, the finished run would be posted under the wrong song.
  SettleRun();
  AudioManager::Instance()->PlayOneShot("btn");
  GamePanel::EnterType = "normal";
  GameCommons::SetCameraState(0);
  UIPanelManager::Instance()->ClosePanel(PanelType::CelebratePanel);
  TrackDataCtrl::Instance()->UpdateSongName(SongListManager::Instance()->GetSongName(nextSongId), "normal");
  StartSong(nextSongId);
}

void CelebratePanel::OnHandleRestartBtn() {
  SettleRun();
  AudioManager::Instance()->PlayOneShot("btn");
  GamePanel::EnterType = "normal";
  GameCommons::SetCameraState(0);
  UIPanelManager::Instance()->ClosePanel(PanelType::CelebratePanel);
  // Takes the song just played rather than nextSongId, so a restart repeats it even when this
  // result has unlocked the next one.
  const int songId = PlayerManager::Instance()->ToPalyMp3ID;
  TrackDataCtrl::Instance()->UpdateSongName(SongListManager::Instance()->GetSongName(songId), "normal");
  StartSong(songId);
}

void CelebratePanel::OnHandleCloseBtn() {
  SettleRun();
  // Moves the current song on to nextSongId before the song list opens, and only after SettleRun
  // has dealt with the finished run.
  PlayerManager::Instance()->ToPalyMp3ID = nextSongId;
  GamePanel::EnterType = "normal";
  GameCommons::SetCameraState(0);
  UIPanelManager::Instance()->ClosePanel(PanelType::CelebratePanel);
  UIPanelManager::Instance()->OpenPanel(PanelType::SongPanel);
}

// The run is not settled here, because RefreshSongArr gives each row SettleRun as its beforePlay
// step.
void CelebratePanel::OnHandleItemClick(int /*index*/, int songId) {
  GamePanel::EnterType = "ad";
  GameCommons::SetCameraState(0);
  AudioManager::Instance()->StopBGMusic();
  GameCtrl::Instance()->GameReady(songId, 1, {}, false);
}

// DailyState is left as it is, since RefreshPanel reads it to choose between this button and the
// normal pair. The last argument of GameReady is true here and false for the other starts on this
// screen.
void CelebratePanel::OnHandleReplayBtn() {
  AudioManager::Instance()->PlayOneShot("btn");
  UIPanelManager::Instance()->ClosePanel(PanelType::CelebratePanel);
  const int songId = UserDataCtrl::Instance()->DailySongID();
  GameCommons::SetCameraState(0);
  AudioManager::Instance()->StopBGMusic();
  GamePanel::EnterType = "daily_challenge";
  TrackDataCtrl::Instance()->UpdateSongName(SongListManager::Instance()->GetSongName(songId), "daily_challenge");
  GameCtrl::Instance()->GameReady(songId, 1, AudioLoadFail::Bind<&CelebratePanel::OnReplayLoadFail>(this), true);
}

// A daily song that fails to load is not replaced by another: the loading screen is closed and the
// player lands on the song list.
void CelebratePanel::OnReplayLoadFail() {
  UIPanelManager::Instance()->ClosePanel(PanelType::LoadingPanel);
  UIPanelManager::Instance()->OpenPanel(PanelType::SongPanel);
}

void CelebratePanel::OnHandleGoldMessage() {
  SetText(goldNumText, std::to_string(UserDataCtrl::Instance()->GoldNum()));
}
// Kept until the run's record is written, where a true value marks the run as quit.
void CelebratePanel::OnHandlePauseState(bool state) { pauseState = state; }
void CelebratePanel::OnHandleAuditionID(int /*id*/) {
  // The id is ignored and all rows refresh their buttons, whichever song the message is about.
  for (auto& item : songItems) item->SetBtnState();
}

void CelebratePanel::ClosePanel() {
  AdManager::Instance()->HideBannerAd(true);
  // The logic's frame callback goes on while the screen is closed, so these flags are what keeps
  // the needle still; RefreshPanel sets both back on the next opening.
  isOpenPanel = false;
  stopState = true;
  BasePanel::ClosePanel();
}

void CelebratePanel::Dispose() {
  RemoveListeners();
  // Tweens and sequence callbacks point at the panel's widgets, so they are stopped before the
  // base class disposes of it.
  starAniSequence.Kill();
  if (effect) engine::KillTweens(*effect->GetTransform());
  songItems.clear();
  BasePanel::Dispose();
}

}  // namespace pawbeat
