/*
 * Connects button types and the frame tick to the result view. RegisterPanel must have found a
 * CelebratePanel before clicks or ticks have any effect; until then, and again after Dispose, the
 * pointer is null and both are ignored.
 */
#include "game/ui/screens/result/CelebrateLogic.h"

#include "game/core/FrameUpdateManager.h"
#include "game/ui/screens/result/CelebratePanel.h"

namespace pawbeat {

CelebrateLogic::~CelebrateLogic() {
  // Dispose leaves the frame callback registered and only clears the view pointer, so the callback
  // has to be taken off here, before the object it is bound to goes away.
  if (updating_) FrameUpdateManager::RemoveUpdate(FrameUpdateManager::Callback::Bind<&CelebrateLogic::OnUpdaten>(this));
}

void CelebrateLogic::OnAwaken() {
  FrameUpdateManager::RegisterUpdate(FrameUpdateManager::Callback::Bind<&CelebrateLogic::OnUpdaten>(this));
  updating_ = true;
}

void CelebrateLogic::RegisterPanel() { celebratePanel = dynamic_cast<CelebratePanel*>(uiPanel.get()); }

void CelebrateLogic::OnUpdaten() {
  if (celebratePanel) celebratePanel->OnUpdaten();
}

void CelebrateLogic::OnHandleCallBack(PanelBtnType panelBtnType) {
  if (!celebratePanel) return;
  if (panelBtnType == CelebratePanel::VideoBtnType) {
    celebratePanel->OnHandleVideoBtn();
    return;
  }
  switch (panelBtnType) {
    case PanelBtnType::CelebratePanel_NextBtn:
      celebratePanel->OnHandleNoBtn();
      break;
    case PanelBtnType::CelebratePanel_RestartBtn:
      celebratePanel->OnHandleRestartBtn();
      break;
    case PanelBtnType::CelebratePanel_HomeBtn:
      celebratePanel->OnHandleCloseBtn();
      break;
    case PanelBtnType::CelebratePanel_ReturnBtn:
      celebratePanel->OnHandleReplayBtn();
      break;
    default:
      break;
  }
}

void CelebrateLogic::Dispose() {
  celebratePanel = nullptr;
  BaseLogic::Dispose();
}

}  // namespace pawbeat
