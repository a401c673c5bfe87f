#include "game/ui/screens/loading/LoadingPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/SongCommonData.h"
#include "game/config/SongListManager.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/core/Timer.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/net/WebRequestManager.h"
#include "game/presentation/AudioManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/TrackDataCtrl.h"
#include "game/ui/NullSafe.h"
#include "game/ui/ScreenTables.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

// "P0" under the fixed culture: whole percent, halves away from zero, no space before the sign.
std::string WholePercent(float value) { return std::to_string(std::lround(value * 100.0f)) + "%"; }

}  // namespace

LoadingPanel::~LoadingPanel() {
  messages_.RemoveAll();
  StopTweens();
  Timer::Cancel(timer);
}

void LoadingPanel::OnAwaken() {
  using L = LoadingPanel;
  static constexpr WidgetSlot<L> kWidgets[] = {
      {"BackBtn", Into<&L::BackBtn>},
      {"StartBtn", Into<&L::StartBtn>},
      {"ProgressText", Into<&L::ProgressText>},
      {"ProgressImage", Into<&L::ProgressImage>},
      {"Cat1", Into<&L::Cat1>},
      {"Progress", Into<&L::Progress>},
  };
  static constexpr ButtonSlot<L> kButtons[] = {
      {Into<&L::BackBtn>, Call<&L::OnBackBtn>},
      {Into<&L::StartBtn>, Call<&L::OnStartBtn>, Click::Silent},  // it clicks itself: a key starts it too
  };
  static constexpr MessageSlot<L> kMessages[] = {
      {MessageNames::OnHandleOpenLoadingPanle, Call<&L::OnHandleOpenLoadingPanle>},
      {MessageNames::OnHandleDownLoadProgress, Call<&L::OnHandleDownLoadProgress>},
  };
  BindWidgets(*this, panelContainer, "LoadingPanel", kWidgets);
  WireButtons(*this, kButtons);
  ListenAll(*this, messages_, kMessages);
}

void LoadingPanel::OnOpenPanel() {
  BasePanel::OnOpenPanel();
  RefreshPanel();
}

void LoadingPanel::RefreshPanel() {
  SetActive(Progress, true);
  SetActive(StartBtn, false);
  SetActive(BackBtn, false);
  ShowProgress(0.0f);
  Timer::Cancel(timer);
  timer = Timer::Register(kBackBtnSeconds, Timer::CompleteCallback::Bind<&LoadingPanel::ShowBackBtn>(this));
}

void LoadingPanel::ShowProgress(float progress) {
  // Anything outside 0..1 (or not a number) would throw the cat off the bar.
  if (!(progress >= 0.0f)) progress = 0.0f;
  if (progress > 1.0f) progress = 1.0f;
  if (ProgressImage) ProgressImage->SetFillAmount(progress);
  if (ProgressText) ProgressText->SetFormat("loading.progress", {{"percent", WholePercent(progress)}});
  if (Cat1) {
    if (auto* rect = Cat1->GetGameObject()->GetComponent<engine::RectTransform>()) {
      rect->SetAnchoredPosition({2.0f * leftPos * progress - leftPos, upPos});
    }
  }
}

void LoadingPanel::OnHandleOpenLoadingPanle() {
  Timer::Cancel(timer);
  if (Cat1) Cat1->SetSprite("Loading", "cat1");
  startTween_.Kill();
  frameCount_ = 1;
  startTween_ = engine::TweenManager::Main()
                    .FromTo<float>(
                        0.0f, 1.0f, kStartSeconds,
                        [this](const float& value) {
                          ShowProgress(value);
                          ++frameCount_;
                          // What the first run needs is made now, a piece a frame, rather than
                          // all in the frame that first shows the home screen.
                          if (frameCount_ >= kWarmUpFrame) warmUp_.Step();
                          // The cat's stride follows the frame rate: a new sprite every stepNum frames.
                          if (frameCount_ % stepNum == 0 && Cat1) {
                            Cat1->SetSprite("Loading", (frameCount_ / stepNum) % 2 == 1 ? "cat2" : "cat1");
                          }
                        },
                        this)
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([this] {
                      if (!UserDataCtrl::Instance()->IsNewPlayer()) {
                        StartSong();
                        return;
                      }
                      ShowStartBtn();
                    });
}

void LoadingPanel::ShowStartBtn() {
  Timer::Cancel(timer);
  SetActive(Progress, false);
  SetActive(StartBtn, true);
  if (!StartBtn) return;
  engine::Transform* button = StartBtn->GetTransform();
  pulse_.Kill();
  button->SetLocalScale(glm::vec3(1.0f));
  pulse_ = engine::TweenScale(*button, 1.1f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
}

void LoadingPanel::OnHandleDownLoadProgress(float progress) { ShowProgress(progress); }

void LoadingPanel::OnStartBtn() {
  AudioManager::Instance()->PlayOneShot("btn");
  // The start is taken once: the button gives way to the bar, which now shows the song's own loading.
  SetActive(StartBtn, false);
  SetActive(Progress, true);
  StartSong();
}

void LoadingPanel::StartSong() {
  startedSong_ = SongToStart();
  const bool last = startedSong_ == UserDataCtrl::Instance()->LastSongID();
  // Looked up at the call: the load may end after a game reset took this view away.
  GameCtrl::Instance()->GameReady(last ? -1 : startedSong_, 1, AudioLoadFail::FromCallable([] {
                                    if (LoadingPanel* view = Current()) view->OnStartFailed();
                                  }),
                                  false);
  TrackDataCtrl::Instance()->UpdateSongName(PlayerManager::Instance()->PlayingSongName, "normal");
}

int LoadingPanel::SongToStart() {
  UserDataCtrl* progress = UserDataCtrl::Instance();
  // A last song no longer in the table (an own song whose MP3 went) counts as failed: another song starts.
  auto failed = [this](int id) {
    return std::find(failedSongs_.begin(), failedSongs_.end(), id) != failedSongs_.end() ||
           !SongListManager::Instance()->dic.Contains(id);
  };
  if (!failed(progress->LastSongID())) return progress->LastSongID();
  for (bool packaged : {true, false}) {
    for (const SongList& song : SongListManager::Instance()->GetSongList()) {
      if (progress->GetSongLockType(song.id) == 1 && SongCommonData::InStreaming(song.id) == packaged &&
          !failed(song.id)) {
        return song.id;
      }
    }
  }
  failedSongs_.clear();
  return progress->LastSongID();
}

LoadingPanel* LoadingPanel::Current() {
  if (!UIPanelManager::HasInstance()) return nullptr;
  return UIPanelManager::Instance()->GetView<LoadingPanel>(PanelType::LoadingPanel);
}

void LoadingPanel::OnStartFailed() {
  // The failure closes this screen and leaves nothing else to press: once it has, the screen comes back with its
  // start button, under the failure's tip; the button starts another song rather than the one that just failed.
  if (std::find(failedSongs_.begin(), failedSongs_.end(), startedSong_) == failedSongs_.end()) {
    failedSongs_.push_back(startedSong_);
  }
  retry_.Kill();
  retry_ = engine::TweenManager::Main().DelayedCall(
      0.0f,
      [this] {
        UIPanelManager* screens = UIPanelManager::Instance();
        screens->OpenPanel(PanelType::LoadingPanel);
        ShowStartBtn();
        if (screens->IsPanelShown(PanelType::TipPanel)) screens->OpenPanel(PanelType::TipPanel);
      },
      this);
}

void LoadingPanel::OnBackBtn() { WebRequestManager::Instance()->DisposeDownRequest(); }

void LoadingPanel::ShowBackBtn() { SetActive(BackBtn, true); }

void LoadingPanel::ClosePanel() {
  Timer::Cancel(timer);
  timer.reset();
  BasePanel::ClosePanel();
}

void LoadingPanel::Dispose() {
  messages_.RemoveAll();
  StopTweens();
  Timer::Cancel(timer);
  timer.reset();
  BasePanel::Dispose();
}

void LoadingPanel::StopTweens() {
  startTween_.Kill();
  pulse_.Kill();
  retry_.Kill();
}

}  // namespace pawbeat
