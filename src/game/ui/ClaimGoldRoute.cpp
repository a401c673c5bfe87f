/*
 * Decides from the panels shown now who adds claimed gold to the balance. Claim broadcasts the
 * amount, and a listener can ask Credits whether the amount is its own to add.
 */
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
  // Taken before the broadcast, so that a listener opening or closing a screen cannot change who
  // credits.
  const bool screenCredits = Shown(PanelType::SongPanel) || Shown(PanelType::GamePanel);
  // Before any listening screen was made nobody hears it, which is no error.
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleClaimGold, amount);
  if (screenCredits) return;
  UserDataCtrl::Instance()->UpdateGold(amount);
  // Sent after UpdateGold, so that listeners reading the balance find the new one.
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleGoldMessage);
}

}  // namespace pawbeat::ClaimGoldRoute
