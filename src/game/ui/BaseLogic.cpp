/*
 * Drives the logic half of a screen through its life. Construct registers the button group and
 * wakes the logic, InitPanel builds and opens the view, and after that open, close and refresh
 * calls are passed on to uiPanel. Without a view those calls do nothing, so a failed InitPanel or
 * an earlier Dispose needs no special handling by callers.
 */
#include "game/ui/BaseLogic.h"

#include "engine/base/Log.h"
#include "game/ui/EventCallBack.h"
#include "game/ui/PanelClasses.h"

namespace pawbeat {

BaseLogic::~BaseLogic() {
  // The registry's callback points at this logic: it must not outlive it (a reset that skips Dispose).
  if (registered_ && EventCallBack::HasInstance()) EventCallBack::Instance()->RemoveEventCallBack(btnType);
}

void BaseLogic::Construct() {
  RegisterLogicModle();
  OnAwaken();
}

// SetLogicBtnType has to run first, because btnType is the key for both this registration and its
// later removal.
void BaseLogic::RegisterLogicModle() {
  SetLogicBtnType();
  registered_ = EventCallBack::Instance()->RegisterEventCallBack(
      btnType, [this](PanelBtnType panelBtnType) { OnHandleCallBack(panelBtnType); });
}

void BaseLogic::LeaveButtonRegistry() {
  if (registered_) EventCallBack::Instance()->RemoveEventCallBack(btnType);
  // Cleared so that the destructor, which runs after Dispose, does not remove the same group a
  // second time.
  registered_ = false;
}

void BaseLogic::InitPanel(const PanelConfig& config) {
  panelLayer = config.panelLayer;
  std::unique_ptr<BasePanel> view = PanelClasses::CreateView(PanelTypeName(config.panelType));
  if (!view) {
    engine::Log::Error("the panelType is null or the panelType is subClass of BasePanel" +
                       PanelTypeText(config.panelType));
    return;
  }
  uiPanel = std::move(view);
  uiPanel->InitPanel(config);
  // Both calls also run when the view failed to load its template. The view then has no object,
  // and its open call returns at once.
  RegisterPanel();
  OpenPanel();
}

void BaseLogic::OpenPanel() {
  if (uiPanel) uiPanel->OnOpenPanel();
}

void BaseLogic::ClosePanel() {
  if (uiPanel) uiPanel->ClosePanel();
}

void BaseLogic::ForeceRefresh() {
  if (uiPanel) uiPanel->ForceRefresh();
}

void BaseLogic::Dispose() {
  LeaveButtonRegistry();
  if (uiPanel) uiPanel->Dispose();
  uiPanel.reset();
}

}  // namespace pawbeat
