#pragma once
// When the red dots of the home screen and the song list are lit: one rule for both, so the two never disagree
// about what waits for the player.

#include "game/progress/UserDataCtrl.h"

namespace pawbeat::RedDots {

// A received ball not looked at in the store yet.
inline bool Store() { return UserDataCtrl::Instance()->GetShopState(); }
// Today's sign-in not claimed, while the calendar still has days.
inline bool Sign() { return UserDataCtrl::Instance()->SignDay() < 7 && UserDataCtrl::Instance()->GetSignState(); }
// Today's daily challenge not finished.
inline bool Daily() { return UserDataCtrl::Instance()->DailyPointState() != 2; }

}  // namespace pawbeat::RedDots
