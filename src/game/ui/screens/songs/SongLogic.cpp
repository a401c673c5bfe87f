#include "game/ui/screens/songs/SongLogic.h"

#include "game/progress/UserDataCtrl.h"
#include "game/ui/BasePanel.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

constexpr int kSignDays = 7;

}  // namespace

void SongLogic::OnAwaken() { celebrateCount = UserDataCtrl::Instance()->CelebrateCount(); }

void SongLogic::OpenPanel() {
  // A list still in view that is opened again (a store or a calendar closing over it) is the same visit: the
  // screen that opened by itself this visit was its one.
  const bool sameVisit = opened_ && uiPanel && uiPanel->IsShown();
  BaseLogic::OpenPanel();
  opened_ = true;
  if (sameVisit) return;
  const PanelType automatic = TakeAutomaticPanel();
  if (automatic != PanelType::None) UIPanelManager::Instance()->OpenPanel(automatic);
}

PanelType SongLogic::TakeAutomaticPanel() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  if (user->IsNewPlayer() || user->TotalGameNum() <= 1) return PanelType::None;
  if (user->CelebrateCount() == 3) {
    user->UpdateCelebrateCount();  // 4 from now on: offered once
    return PanelType::GradePanel;
  }
  // After the seventh sign-in the calendar has nothing left to give: it no longer takes the slot.
  if (user->SignDay() < kSignDays && user->GetSignState() && user->OpenSignState()) {
    user->UpdateOpenSignTime();
    return PanelType::SignPanel;
  }
  if (user->OpenDailyState()) {
    user->UpdateOpenDailyTime();
    return PanelType::DailyPanel;
  }
  return PanelType::None;
}

}  // namespace pawbeat
