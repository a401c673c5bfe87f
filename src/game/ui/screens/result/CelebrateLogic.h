#pragma once
// The result screen's logic: routes the screen's buttons to its view and runs the needle every frame.

#include "game/ui/BaseLogic.h"

namespace pawbeat {

class CelebratePanel;

class CelebrateLogic : public BaseLogic {
 public:
  ~CelebrateLogic() override;
  void SetLogicBtnType() override { btnType = PanelBtnType::CelebratePanel; }
  void OnAwaken() override;
  void RegisterPanel() override;
  void OnHandleCallBack(PanelBtnType panelBtnType) override;
  void Dispose() override;

  void OnUpdaten();

  CelebratePanel* celebratePanel = nullptr;

 private:
  bool updating_ = false;
};

}  // namespace pawbeat
