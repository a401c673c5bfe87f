#pragma once
// The revive screen's logic: routes its buttons to the view, and lends the advert service the screen's flag.

#include "game/ui/BaseLogic.h"

namespace pawbeat {

class DiedPanel;

class DiedLogic : public BaseLogic {
 public:
  ~DiedLogic() override;
  void SetLogicBtnType() override { btnType = PanelBtnType::DiedPanel; }
  void OnAwaken() override;
  void RegisterPanel() override;
  void OnHandleCallBack(PanelBtnType panelBtnType) override;
  void Dispose() override;

  void OnUpdaten();

  DiedPanel* diedPanel = nullptr;

 private:
  bool updating_ = false;
};

}  // namespace pawbeat
