#pragma once
// The pause screen: opened by the ball controller when a run pauses (the pause button, or the app leaving the
// foreground); continue resumes the run, quit ends it and records the result as it stands.

#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
}  // namespace engine

namespace pawbeat {

class PausePanel : public BasePanel {
 public:
  void OnAwaken() override;
  void OnOpenPanel() override;
  void ClosePanel() override;

  void OnContinueBtn();
  void OnCloseBtn();

  engine::Button* ContinueBtn = nullptr;
  engine::Button* CloseBtn = nullptr;
};

class PauseLogic : public BaseLogic {
 public:
  void SetLogicBtnType() override { btnType = PanelBtnType::PausePanel; }
};

}  // namespace pawbeat
