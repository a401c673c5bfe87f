#pragma once
// The loading screen: covers start-up with a three-second run of the cat across the progress bar, then starts the
// last played song (or, for a first-time player, offers the start button); while a song loads it shows the real
// progress, and after ten seconds of waiting a back button that cancels the downloads. A start whose song does not
// load (no cache offline, a damaged file, a broken beat map) brings the start button back, and that button then
// starts another unlocked song, so a returning player always has a way on to the home screen.

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "game/core/MessageSubscriptions.h"
#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"
#include "game/ui/LoadingWarmUp.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace pawbeat {

class Timer;

class LoadingPanel : public BasePanel {
 public:
  static constexpr int stepNum = 30;        // animation frames per cat sprite
  static constexpr float leftPos = 300.0f;  // the cat runs from -leftPos to +leftPos
  static constexpr float upPos = 40.0f;     // at this height above the bar's centre
  static constexpr float kStartSeconds = 3.0f;
  static constexpr float kBackBtnSeconds = 10.0f;
  static constexpr int kWarmUpFrame = 10;  // of the bar's run: the screen's own first frames are drawn by then

  ~LoadingPanel() override;

  void OnAwaken() override;
  void OnOpenPanel() override;
  void ClosePanel() override;
  void Dispose() override;

  // Everything back to 0 %, the back button's timer started.
  void RefreshPanel();
  // Fill, "Loading...NN%" and the cat's place for a progress value 0..1.
  void ShowProgress(float progress);

  void OnHandleOpenLoadingPanle();
  void OnHandleDownLoadProgress(float progress);
  void OnStartBtn();
  void OnBackBtn();
  // The song that StartSong asked for did not load (or its download was cancelled).
  void OnStartFailed();
  // The loading screen's view, when it was made.
  static LoadingPanel* Current();

  engine::Button* BackBtn = nullptr;
  engine::Button* StartBtn = nullptr;
  engine::Text* ProgressText = nullptr;
  engine::Image* ProgressImage = nullptr;
  engine::Image* Cat1 = nullptr;
  engine::GameObject* Progress = nullptr;
  std::shared_ptr<Timer> timer;
  LoadingWarmUp warmUp_;

 private:
  void ShowBackBtn();
  void ShowStartBtn();
  void StartSong();
  // The last played song, unless it failed from this screen; then the first unlocked song that has not, packaged
  // songs first (they need neither the cache nor the network). When every song failed, all are tried again.
  int SongToStart();
  void StopTweens();

  engine::Tween startTween_;
  engine::Tween pulse_;
  engine::Tween retry_;
  int frameCount_ = 1;
  MessageSubscriptions messages_;  // every bus listener of the screen, removed together
  int startedSong_ = -1;
  std::vector<int> failedSongs_;
};

class LoadingLogic : public BaseLogic {
 public:
  void SetLogicBtnType() override { btnType = PanelBtnType::LoadingPanel; }
};

}  // namespace pawbeat
