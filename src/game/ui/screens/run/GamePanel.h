#pragma once
// The home screen and the run's heads-up display in one: before a run it shows the song, the start area with its
// sweeping hand, the ball carousel and the menu buttons; a touch on the start area fades that group away and
// starts the run, leaving score, progress, stars, hit feedback and counters. A revive reopens it and it only
// waits for the touch that resumes the run. It follows the run through the message bus and changes progress only
// through UserDataCtrl.
//
// The two halves live in their own parts, each with its widget, button and message tables: GameHomePart (the
// "Anchor" group) and GameRunPart (the "GameAnchor" group). The screen itself does what spans both: opening,
// the start and resume of a run, the extra life, and the coins that fly from the ball to the gold counter.

#include <memory>
#include <string>

#include "game/core/MessageSubscriptions.h"
#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"
#include "game/ui/screens/run/GameHomePart.h"
#include "game/ui/screens/run/GameRunPart.h"

namespace pawbeat {

class GamePanel : public BasePanel, public GameHomePart, public GameRunPart {
 public:
  // How the current run was entered, for analytics: "normal", "daily_challenge", "ad" or "revive".
  static inline std::string EnterType = "normal";

  ~GamePanel() override;

  void OnAwaken() override;
  void OnOpenPanel() override;
  // Leaves the bus and stops every tween on the widgets before the object goes.
  void Dispose() override;

  // --- messages ---
  void OnHandleProgress(float progress);  // the run's, and the gold counter back at three stars
  void OnHandlePlayDiamondAnimation();
  void OnHandleGameType(std::string type);
  void OnHandleClaimGold(int amount);

  // --- buttons ---
  void OnHandleStart();  // the start area's pointer-down and "UsedBtn"
  void OnHandleReviveBtn();

  void InitPanle();
  void ResetGamePanel();
  void ReadyAnchorState(bool state);
  void OnHandleBtnClick();

 private:
  void OnRewardRevive();

  MessageSubscriptions messages_;  // every bus listener of the view, both parts' and its own, removed together
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class GameLogic : public BaseLogic {
 public:
  void SetLogicBtnType() override { btnType = PanelBtnType::GamePanel; }
};

}  // namespace pawbeat
