#include "game/ui/screens/songs/SongLogic.h"

#include "game/progress/UserDataCtrl.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

constexpr int kSignDays = 7;

}  // namespace

void SongLogic::OnAwaken() { celebrateCount = UserDataCtrl::Instance()->CelebrateCount(); }

void SongLogic::OpenPanel() {
  BaseLogic::OpenPanel();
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
