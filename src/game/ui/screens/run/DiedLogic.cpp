/*
 * Passes the frame tick and three button events on to the revive view. It also gives AdManager two
 * callbacks that hold no DiedLogic object, so they stay usable after this one is gone.
 */
#include "game/ui/screens/run/DiedLogic.h"

#include "game/core/FrameUpdateManager.h"
#include "game/presentation/AudioManager.h"
#include "game/services/AdManager.h"
#include "game/ui/screens/run/DiedPanel.h"

namespace pawbeat {

// Removes the same binding that OnAwaken registered; a frame callback left behind would call into
// a destroyed object.
DiedLogic::~DiedLogic() {
  if (updating_) FrameUpdateManager::RemoveUpdate(FrameUpdateManager::Callback::Bind<&DiedLogic::OnUpdaten>(this));
}

void DiedLogic::OnAwaken() {
  FrameUpdateManager::RegisterUpdate(FrameUpdateManager::Callback::Bind<&DiedLogic::OnUpdaten>(this));
  updating_ = true;
  // A revive video that cannot be shown settles the pending revive as declined, once.
  AdManager::takeReviveDieState = [] {
    const bool state = DiedPanel::DieState;
    DiedPanel::DieState = false;
    return state;
  };
  if (!AdManager::playingTime) AdManager::playingTime = [] { return AudioManager::Instance()->PlayingTime(); };
}

void DiedLogic::RegisterPanel() { diedPanel = dynamic_cast<DiedPanel*>(uiPanel.get()); }

void DiedLogic::OnUpdaten() {
  if (diedPanel) diedPanel->OnUpdaten();
}

void DiedLogic::OnHandleCallBack(PanelBtnType panelBtnType) {
  if (!diedPanel) return;
  switch (panelBtnType) {
    case PanelBtnType::DiePanel_RestartBtn:
      diedPanel->OnHandleReviveBtn();
      break;
    case PanelBtnType::DiePanel_NoBtn:
      diedPanel->OnHandleNoBtn();
      break;
    case PanelBtnType::DiePanel_VIPBtn:
      diedPanel->OnHandleFreeReviveBtn();
      break;
    default:
      break;
  }
}

void DiedLogic::Dispose() {
  // Cleared first because the frame callback stays registered until the destructor, and OnUpdaten
  // relies on the null to do nothing.
  diedPanel = nullptr;
  BaseLogic::Dispose();
}

}  // namespace pawbeat
