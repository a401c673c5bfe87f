#pragma once
// The seven-day sign-in calendar: one reward per calendar day on which the player signs in, for the first seven
// sign-ins (100 gold, ball 3, 300, 300, 500, 500 gold, ball 11). Gold days can be doubled by a rewarded video.
// Missed days reset nothing: the next sign-in takes the next cell.

#include <memory>
#include <vector>

#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"
#include "game/ui/screens/sign/SignItem.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace pawbeat {

class SignPanel : public BasePanel {
 public:
  static constexpr int kDays = 7;
  struct Reward {
    int gold = 0;     // gold days
    int player = -1;  // ball days
  };
  // The reward of the sign-in made after `day` earlier ones; nothing from the eighth on.
  static Reward RewardOf(int day);

  void OnAwaken() override;
  void OnOpenPanel() override;
  void ClosePanel() override;

  void RefreshPanel() { RefreshSignItem(); }
  void RefreshSignItem();

  void OnHandleCloseBtn();
  void OnHandleClick();
  void OnHandleSignItem(int index);
  void OnHandleClaimBtn();
  void OnHandleDoubleBtn();
  void OnHandleSignBtn(int times);

  int signDay = 0;
  bool signState = false;
  std::vector<std::unique_ptr<SignItem>> signArr;

  // Widgets.
  engine::GameObject* claimBtn = nullptr;
  engine::GameObject* doubleBtn = nullptr;
  engine::GameObject* closeBtn = nullptr;
  engine::GameObject* claimRedPoint = nullptr;
  engine::GameObject* doubleRedPoint = nullptr;
  engine::GameObject* sign = nullptr;

 private:
  void OnDoubleReward() { OnHandleSignBtn(2); }
};

class SignLogic : public BaseLogic {
 public:
  void SetLogicBtnType() override { btnType = PanelBtnType::SignPanel; }
};

}  // namespace pawbeat
