#pragma once
// The player's progress and settings: the one record kept in "/json/userData.json". The declaration order below is
// the key order of the file, and every key is the field's name letter for letter (`soundVolmue` included).
// Timestamps are ProgressClock stamps.

#include <cstdint>
#include <optional>
#include <vector>

#include "game/config/IData.h"
#include "game/core/JsonDataToolFields.h"

namespace pawbeat {

// One song's progress. lockType 1: unlocked (the first song, three stars on its predecessor, or a video);
// 0: the entry only records a result on a song that was never unlocked.
struct UserSongData {
  PAWBEAT_JSON_RECORD(UserSongData, (int32_t, songID), (int32_t, star), (int32_t, score), (int32_t, lockType))
};

// A ball and a count toward it: videos watched, or the reward-ball percentage.
struct UnlockPlayer {
  PAWBEAT_JSON_RECORD(UnlockPlayer, (int32_t, playerID), (int32_t, progressValue))
};

// A ball received as a reward and whether the player has looked at it since.
struct GainPlayer {
  PAWBEAT_JSON_RECORD(GainPlayer, (int32_t, playerId), (bool, clickState))
};

// A daily chest: lockState 0 locked, 1 reached, 2 claimed.
struct DailyChestData {
  PAWBEAT_JSON_RECORD(DailyChestData, (int32_t, lvIndex), (int32_t, lockState))
};

struct UserData : IData {
  PAWBEAT_JSON_RECORD(UserData, (int32_t, levelID),  // result screens opened
                      (int32_t, goldCost),           // the gold balance
                      (int32_t, playerID),           // selected ball
                      (int32_t, starCount),          // carried
                      (int32_t, gradeCount),         // carried
                      (int32_t, lastTimeStamp),      // creation time, carried
                      (int32_t, NewPlayer),          // 0 until the first result screen
                      (int32_t, gradeState),         // carried
                      (std::vector<UserSongData>, songList), (int32_t, lastSongID), (int32_t, sceneID),  // carried
                      (std::vector<int32_t>, playerList),  // owned balls that are not free
                      (std::vector<int32_t>, sceneList),   // carried
                      (int32_t, vibrationState), (float, soundVolmue), (float, sensitivityVal), (int32_t, totalGameNum),
                      (int32_t, languageIndex), (int32_t, soundState),
                      (int32_t, firstOpenTime),  // base of the day count
                      (int32_t, signOpenTime),   // last automatic sign-in screen
                      (int32_t, playSongCount), (int32_t, interShowCount), (int32_t, rewardShowCount),
                      (int32_t, celebrateCount), (int32_t, signDay), (int32_t, signTime),
                      (std::optional<UnlockPlayer>, lockPlayer),  // the reward ball; null when absent
                      (std::vector<UnlockPlayer>, lockPlayerList), (int32_t, dailyTime),  // last chest-list reset
                      (std::vector<DailyChestData>, dailyList), (std::vector<GainPlayer>, gainList),
                      (int32_t, openDailyTime), (int32_t, dailyPointState),  // carried
                      (int32_t, nextDailyTime),                              // the coming local midnight
                      (int32_t, cakeNum), (int32_t, dailySongId),            // 0: not chosen yet
                      (int32_t, dailyIndex))                                 // daily level 1..7

  // A new record: the defaults of a first start, stamped with the current time.
  UserData();

  // Three locked chests and dailyTime := now.
  void ResetDailyList();
};

}  // namespace pawbeat
