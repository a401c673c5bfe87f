#pragma once
// The revive screen: a five-second countdown ring over the fallen cat with its plea, a revive for a rewarded
// video (a free one for a first-time player), and after two seconds a give-up button. When the countdown runs
// out a player who is not new gives up by themselves. Reviving continues the run; giving up records the result
// and ends it.

#include <memory>
#include <string>

#include "engine/tween/Tween.h"
#include "game/core/Timer.h"
#include "game/ui/BasePanel.h"
#include "game/ui/CatStage.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace pawbeat {

class DiedPanel : public BasePanel {
 public:
  static constexpr int TimeDown = 5;
  static constexpr int TEN = 10;
  // The fallen cat is drawn on the screen's "Stage" picture, over the dimmed run (under the backdrop it looked
  // dim): seen at its own height from a little to its side, sized to stand between the plea and the ring.
  static constexpr CatStage::View kStageView{440, 330, 16.0f, {0.0f, 0.0f, 0.0f}};
  // True while the screen is open; the advert service clears it when a revive video cannot be shown.
  static inline bool DieState = false;

  // The cat's pleas, as string-table keys ("@key").
  std::string sadStr = "@revive.plea_save_me";
  std::string cryStr = "@revive.plea_no";
  std::string dailyStr1 = "@revive.plea_dont_leave";
  std::string dailyStr2 = "@revive.plea_food";

  void OnAwaken() override;
  void OnOpenPanel() override;
  void ClosePanel() override;
  void Dispose() override;

  void Refresh();
  void OnTimerUpdate(float t);
  void OnTimerComplete();
  void PlayAnimation(int state);

  void OnHandleFreeReviveBtn();
  void OnHandleReviveBtn();
  void OnHandleNoBtn();
  // Holds the countdown while the revive video is on screen (the player cannot see the ring), and lets it run
  // again when the video went away without a reward. Called every frame by the screen's logic.
  void OnUpdaten();
  // The window lost focus (true) or got it back: the countdown waits for a player who looked away.
  void HoldForFocus(bool lost);

  std::shared_ptr<Timer> timer;
  engine::Tween aniTween;
  int sadState = 0;

  // Widgets.
  engine::Text* timeText = nullptr;
  engine::Text* tipText = nullptr;
  engine::Transform* tipTrans = nullptr;
  engine::Transform* cakeTrans = nullptr;
  engine::Image* fillImage = nullptr;
  engine::GameObject* circle = nullptr;
  engine::GameObject* reviveBtn = nullptr;
  engine::GameObject* noBtn = nullptr;
  engine::GameObject* freeReviveBtn = nullptr;

 private:
  void OnReviveReward();
  void Revive();

  bool videoShowing_ = false;
  bool focusLost_ = false;
  engine::Image* stage_ = nullptr;
  CatStage catStage_;
};

}  // namespace pawbeat
