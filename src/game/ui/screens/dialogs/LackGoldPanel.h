#pragma once
// The out-of-gold screen: 1500 gold for a rewarded video, whatever price was lacking. The gold flies from the
// middle of the screen to its counter; once it has landed the screen closes, the gold is credited and every
// screen showing the balance refreshes it. A video that is not rewarded changes nothing.

#include <memory>

#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace pawbeat {

class LackGoldPanel : public BasePanel {
 public:
  static constexpr int kRewardGold = 1500;
  static constexpr int kFlyNum = 6;

  ~LackGoldPanel() override;

  void OnAwaken() override;
  void OnOpenPanel() override;

  void OnHandleCloseBtn();
  void OnHandleADBtn();
  // The video's reward: the flying gold, then the credit.
  void OnHandleReward();

  engine::Button* CloseBtn = nullptr;
  engine::Button* ADBtn = nullptr;
  engine::RectTransform* Gold = nullptr;
  engine::Text* goldNum = nullptr;  // the balance shown on the counter, when the template has one

 private:
  // Outlives the view only as an expired token: a reward or a landing after the view went credits without it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class LackGoldLogic : public BaseLogic {
 public:
  void SetLogicBtnType() override { btnType = PanelBtnType::LackGoldPanel; }
};

}  // namespace pawbeat
