#pragma once
// Every message name of the game, with its payload, in one place. Listeners and broadcasters use these constants
// so a name is never typed twice; the texts are used letter for letter, misspellings included, because the bus
// compares names exactly.

#include <string_view>

namespace pawbeat::MessageNames {

// --- run (ball controller and tiles -> in-game screen) ---
inline constexpr std::string_view OnHandleHit = "OnHandleHit";                    // int: perfect streak after the hit
inline constexpr std::string_view OnHandleScore = "OnHandleScore";                // none
inline constexpr std::string_view OnHandleProgress = "OnHandleProgress";          // float: share of the song played
inline constexpr std::string_view OnHandleFlyCount = "OnHandleFlyCount";          // int: the ball's fly count
inline constexpr std::string_view OnHandleInvicibleProgress = "OnHandleInvicibleProgress";  // float: (3 - t) / 3
inline constexpr std::string_view OnHandleCakeMessage = "OnHandleCakeMessage";    // int: cakes this run
inline constexpr std::string_view OnHandlePlayDiamondAnimation = "OnHandlePlayDiamondAnimation";  // none
inline constexpr std::string_view OnHandleFlyState = "OnHandleFlyState";          // none: revive paid out
inline constexpr std::string_view OnHandleGameType = "OnHandleGameType";          // string

// --- progress and meta screens ---
inline constexpr std::string_view OnHandleClaimGold = "OnHandleClaimGold";        // int: gold granted
inline constexpr std::string_view OnHandleUpdatePlayerID = "OnHandleUpdatePlayerID";  // int: ball id
inline constexpr std::string_view OnHandleGoldMessage = "OnHandleGoldMessage";    // none: gold balance changed
inline constexpr std::string_view OnHandleRefreshRedPoint = "OnHandleRefreshRedPoint";  // none
inline constexpr std::string_view OnHandleSignMessage = "OnHandleSignMessage";    // none: today's sign-in claimed
inline constexpr std::string_view RefreshDailyBtn = "RefreshDailyBtn";            // none
inline constexpr std::string_view OnHandleAuditionID = "OnHandleAuditionID";      // int: song id of the preview
inline constexpr std::string_view OnHandlePauseState = "OnHandlePauseState";      // bool: run abandoned from pause

// --- loading, download and toasts ---
inline constexpr std::string_view OnHandleOpenLoadingPanle = "OnHandleOpenLoadingPanle";  // none
inline constexpr std::string_view OnHandleDownLoadProgress = "OnHandleDownLoadProgress";  // float: 0 to 1
inline constexpr std::string_view OnHandleCancle = "OnHandleCancle";              // none: stop all downloads
inline constexpr std::string_view OnHandleTip = "OnHandleTip";                    // string: toast text

// --- rewarded adverts ---
inline constexpr std::string_view OnHandleRewardType = "OnHandleRewardType";      // string: "type=..." purpose
inline constexpr std::string_view OnHandleRewardParam = "OnHandleRewardParam";    // string: decimal id unlocked

}  // namespace pawbeat::MessageNames
