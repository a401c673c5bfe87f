#pragma once
// The reward ball: the target ball that finished runs fill by 20 percent each, shown as a silhouette whose cover
// shrinks as the percentage grows. A rewarded video adds 20 percent; at 100 percent one more video hands the ball
// over, and a refusal asks once more (the sad cat) before the screen closes with the ball still waiting.

#include <memory>

#include "engine/tween/Tween.h"
#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"
#include "game/ui/CatStage.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace pawbeat {

class RewardPanel : public BasePanel {
 public:
  static constexpr float kFillSeconds = 0.2f;
  // The ball is drawn into the screen's "Stage" picture, so the screen's own backdrop can hide what lies under it
  // (a ball drawn by the scene would show under every widget of the screens below). The stage camera looks where
  // the display camera looks, a little lower and closer.
  static constexpr int kStagePixels[2] = {480, 560};
  static constexpr float kStageFieldOfView = 11.5f;
  static constexpr float kStagePitch = 1.0f;
  // Where the cats stand on the stage, as fractions of its height from the top: the silhouette's cover runs over
  // that span (all of it at 0 percent, none at 100), not over the empty sky above the ears.
  static constexpr float kCatTop = 0.25f;
  static constexpr float kCatBottom = 0.82f;

  ~RewardPanel() override;

  void OnAwaken() override;
  void OnOpenPanel() override;
  void ClosePanel() override;
  void Dispose() override;

  // The endless decorations: the shaking progress-video button and the turning light.
  void InitPanel();
  void RefreshPanel();
  void RefreshMaskProgress(int progress);
  void SetClaimBtnState(bool full);
  void SetTipState(bool state);

  void OnHandleCloseBtn();
  void OnHandleNoBtn();
  void OnHandleProgressADBtn();
  void OnHandleRewardBtn();

  // The reward ball's id, -1 without one.
  static int RewardPlayerID();

  // Widgets.
  engine::GameObject* noBtn = nullptr;
  engine::GameObject* continueBtn = nullptr;
  engine::GameObject* rewardADBtn = nullptr;
  engine::GameObject* adProgressBtn = nullptr;
  engine::GameObject* giveUpBtn = nullptr;
  engine::Text* progressText = nullptr;
  engine::Text* goldNum = nullptr;
  engine::RectTransform* adProgressTrans = nullptr;
  engine::RectTransform* tipTrans = nullptr;
  engine::RectTransform* light = nullptr;
  engine::Image* mask = nullptr;
  engine::Image* stage = nullptr;

 private:
  void OnRaiseReward();
  void OnClaimReward();
  // Steps that follow a change of the percentage: the cover, the text and the buttons.
  void ShowProgress(int progress);
  void KillTweens();
  void SetStageState(bool state);

  CatStage stage_;

  engine::Tween shakeTween_;
  engine::Tween lightTween_;
  engine::Tween maskTween_;
  engine::Tween tipTween_;
};

class RewardLogic : public BaseLogic {
 public:
  void SetLogicBtnType() override { btnType = PanelBtnType::RewardPanel; }
};

}  // namespace pawbeat
