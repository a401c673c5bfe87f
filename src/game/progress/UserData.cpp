/*
 * Builds a first-start record that agrees with itself: the selected ball is in the owned list, and
 * the last song has an unlocked entry.
 */
#include "game/progress/UserData.h"

#include "game/progress/ProgressClock.h"

namespace pawbeat {

UserData::UserData() {
  // One reading serves both stamps below; ResetDailyList takes its own.
  int32_t now = ProgressClock::Now();
  playerID = 8;
  lastTimeStamp = now;
  songList = {UserSongData{1001, 0, 0, 1}};
  lastSongID = 1001;
  sceneID = 1;
  playerList = {8};
  sceneList = {1};
  vibrationState = 1;
  soundVolmue = 1.0f;
  sensitivityVal = 3.0f;
  languageIndex = 1;
  soundState = 1;
  firstOpenTime = now;
  lockPlayer = UnlockPlayer{5, 0};
  dailyIndex = 1;
  ResetDailyList();
}

void UserData::ResetDailyList() {
  dailyList = {DailyChestData{0, 0}, DailyChestData{1, 0}, DailyChestData{2, 0}};
  dailyTime = ProgressClock::Now();
}

}  // namespace pawbeat
