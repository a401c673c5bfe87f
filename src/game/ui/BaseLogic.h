#pragma once
// The logic half of a screen. Made by the panel manager from the class named in the screen's configuration
// row; on making it registers its button group with the button registry and wakes up (Construct), then
// InitPanel makes its view, whose class is the one named like the screen's PanelType.
//
// Screens derive from it, set their group value in SetLogicBtnType and register through PanelClasses.

#include <memory>

#include "game/config/PanelConfigAsset.h"
#include "game/ui/BasePanel.h"
#include "game/ui/PanelBtnType.h"

namespace pawbeat {

class BaseLogic {
 public:
  BaseLogic() = default;
  virtual ~BaseLogic();
  BaseLogic(const BaseLogic&) = delete;
  BaseLogic& operator=(const BaseLogic&) = delete;

  std::unique_ptr<BasePanel> uiPanel;
  PanelLayer panelLayer = PanelLayer::FirstLayer;
  PanelBtnType btnType = PanelBtnType::None;

  // Called after the view is made, before the first open (screens keep a typed reference to their view here).
  virtual void RegisterPanel() {}
  virtual void SetLogicBtnType() {}
  virtual void OnHandleCallBack(PanelBtnType panelBtnType) { (void)panelBtnType; }
  virtual void OnAwaken() {}
  virtual void ForeceRefresh();
  virtual void OpenPanel();
  virtual void ClosePanel();
  // Leaves the button registry, disposes of the view and forgets it.
  virtual void Dispose();

  // What constructing a logic does; separate from the constructor so that the screen's overrides run.
  void Construct();
  // Makes the view named like the row's PanelType, initialises it, RegisterPanel, then opens the screen.
  void InitPanel(const PanelConfig& config);
  // SetLogicBtnType, then the logic's OnHandleCallBack registered under btnType.
  void RegisterLogicModle();

 private:
  void LeaveButtonRegistry();

  bool registered_ = false;  // whether the registry took our group (a refused duplicate must not remove another's)
};

}  // namespace pawbeat
