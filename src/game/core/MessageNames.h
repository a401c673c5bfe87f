#pragma once
// Every message of the game, with its name and payload type, in one place: the only place a name is written.
// Listening or broadcasting with another payload type does not compile. The texts are used letter for letter,
// misspellings included, because the bus compares names exactly.

#include <string>

#include "game/core/Message.h"

namespace pawbeat::MessageNames {

// --- run (ball controller and tiles -> in-game screen) ---
inline constexpr Message<int> OnHandleHit{"OnHandleHit"};  // perfect streak after the hit
inline constexpr Message<> OnHandleScore{"OnHandleScore"};
inline constexpr Message<float> OnHandleProgress{"OnHandleProgress"};                    // share of the song played
inline constexpr Message<int> OnHandleFlyCount{"OnHandleFlyCount"};                      // the ball's fly count
inline constexpr Message<float> OnHandleInvicibleProgress{"OnHandleInvicibleProgress"};  // (3 - t) / 3
inline constexpr Message<int> OnHandleCakeMessage{"OnHandleCakeMessage"};                // cakes this run
inline constexpr Message<> OnHandlePlayDiamondAnimation{"OnHandlePlayDiamondAnimation"};
inline constexpr Message<> OnHandleFlyState{"OnHandleFlyState"};  // revive paid out
inline constexpr Message<std::string> OnHandleGameType{"OnHandleGameType"};

// --- progress and meta screens ---
inline constexpr Message<int> OnHandleClaimGold{"OnHandleClaimGold"};            // gold granted
inline constexpr Message<int> OnHandleUpdatePlayerID{"OnHandleUpdatePlayerID"};  // ball id
inline constexpr Message<> OnHandleGoldMessage{"OnHandleGoldMessage"};           // gold balance changed
inline constexpr Message<> OnHandleRefreshRedPoint{"OnHandleRefreshRedPoint"};
inline constexpr Message<> OnHandleSignMessage{"OnHandleSignMessage"};  // today's sign-in claimed
inline constexpr Message<> RefreshDailyBtn{"RefreshDailyBtn"};
inline constexpr Message<int> OnHandleAuditionID{"OnHandleAuditionID"};   // song id of the preview
inline constexpr Message<bool> OnHandlePauseState{"OnHandlePauseState"};  // run abandoned from pause

// --- loading, download and toasts ---
inline constexpr Message<> OnHandleOpenLoadingPanle{"OnHandleOpenLoadingPanle"};
inline constexpr Message<float> OnHandleDownLoadProgress{"OnHandleDownLoadProgress"};  // 0 to 1
inline constexpr Message<> OnHandleCancle{"OnHandleCancle"};                           // stop all downloads
inline constexpr Message<std::string> OnHandleTip{"OnHandleTip"};                      // toast text

// --- rewarded adverts ---
inline constexpr Message<std::string> OnHandleRewardType{"OnHandleRewardType"};    // "type=..." purpose
inline constexpr Message<std::string> OnHandleRewardParam{"OnHandleRewardParam"};  // decimal id unlocked

}  // namespace pawbeat::MessageNames
