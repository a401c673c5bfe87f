#include "game/ui/ClaimGoldRoute.h"

#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat::ClaimGoldRoute {
namespace {

bool Shown(PanelType type) { return UIPanelManager::HasInstance() && UIPanelManager::Instance()->IsPanelShown(type); }

}  // namespace

bool Credits(PanelType listener) {
  if (listener == PanelType::SongPanel) return Shown(PanelType::SongPanel);
  if (listener == PanelType::GamePanel) return Shown(PanelType::GamePanel) && !Shown(PanelType::SongPanel);
  return false;
}

void Claim(int amount) {
  const bool screenCredits = Shown(PanelType::SongPanel) || Shown(PanelType::GamePanel);
  // Before any listening screen was made nobody hears it, which is no error.
  if (MessageManager::IsExist(MessageNames::OnHandleClaimGold)) {
    MessageManager::BroadMessage(MessageNames::OnHandleClaimGold, amount);
  }
  if (screenCredits) return;
  UserDataCtrl::Instance()->UpdateGold(amount);
  if (MessageManager::IsExist(MessageNames::OnHandleGoldMessage)) {
    MessageManager::BroadMessage(MessageNames::OnHandleGoldMessage);
  }
}

}  // namespace pawbeat::ClaimGoldRoute
