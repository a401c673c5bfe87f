#pragma once
// Sign-in gold is announced with "OnHandleClaimGold" to the screens that show the balance (the home screen and the
// song list), which fly the coins to their counter and credit the gold when they land. Both may be listening at
// once, so exactly one credits: the song list when it is shown, else the home screen when it is shown; with
// neither shown the sender credits it itself.

#include "game/config/PanelType.h"

namespace pawbeat::ClaimGoldRoute {

// Whether the listening screen `listener` is the one to fly the coins and credit this claim.
bool Credits(PanelType listener);

// Announces `amount` of claimed gold, and credits it at once when no listening screen is shown.
void Claim(int amount);

}  // namespace pawbeat::ClaimGoldRoute
