#pragma once
// Owner of the progress record. Everything outside reads the record through these properties and changes it
// through these operations; every changing operation hands the whole record to the writer (WriteData) before it
// returns: the file follows in order, at once outside a run and within a second or so during one, and is complete
// at the run's end, on pause, on focus loss and at exit. Main thread only.
//
// Lookups of songs or balls the record does not know answer with neutral values (lockType 0, star 0, score -1,
// not owned) and never fail.

#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/progress/ProgressClock.h"
#include "game/progress/UserData.h"

namespace pawbeat {

class UserDataCtrl : public Singleton<UserDataCtrl> {
 public:
  std::string filePath;

  // Loads the record from the persistent folder's "/json/userData.json" (a new record, written at once, when
  // there is none) and answers the tables' progress questions from then on.
  void Init() override;
  void WriteData();
  void Dispose() override {}

  // --- properties ---
  bool IsNewPlayer() const { return _data.NewPlayer == 0; }
  int LastSongID() const { return _data.lastSongID; }
  int GoldNum() const { return _data.goldCost; }
  int PlayerID() const { return _data.playerID; }
  int LVID() const { return _data.levelID; }
  int VibrationState() const { return _data.vibrationState; }
  float SoundVolume() const { return _data.soundVolmue; }
  float Sensitivity() const { return _data.sensitivityVal; }
  int TotalGameNum() const { return _data.totalGameNum; }
  int LanguageIndex() const { return _data.languageIndex; }
  int SoundState() const { return _data.soundState; }
  int CelebrateCount() const { return _data.celebrateCount; }
  int SignDay() const { return _data.signDay; }
  // The live reward-ball entry; nullptr when the record has none. A caller that changes it calls WriteData.
  UnlockPlayer* LockPlayer() { return _data.lockPlayer ? &*_data.lockPlayer : nullptr; }
  // The live chest list; a caller that changes it calls WriteData.
  std::vector<DailyChestData>& DailyList() { return _data.dailyList; }
  int CakeNum() const { return _data.cakeNum; }
  int DailyIndex() const { return _data.dailyIndex; }
  int DailySongID() const { return _data.dailySongId; }

  // The whole record, read-only (inspection and tests).
  const UserData& Data() const { return _data; }

  // --- general operations ---
  int UpdateGold(int num);
  void UpdatePlayerID(int playerID);
  bool GainedPlayer(int playerId) const;
  bool HasSong(int songID) const;
  int GetSongLockType(int songID) const;
  int GetSongStar(int songID) const;
  int GetSongScore(int songID) const;
  // Unlocks a song (lockType 1), keeping a recorded result; appends an entry when there is none.
  void AddSongData(int songID);
  // Records a run: best stars and best score, each kept on its own; lockType unchanged.
  void UpdateSongData(int songID, int starCount, int socreNum);
  // lastSongID := id for a song the record has; nothing at all otherwise.
  void RecordeSongID(int id);
  void UpdateLevelID();
  void UpdateCelebrateCount();
  void UpdateTotalGameNum();
  void UpdateNewPlayer();
  int UpdatePlaySongCount();
  int UpdateInterShowCount();
  int UpdateRewardShowCount();
  void UpdateSoundState(int state);
  // The music volume (0 .. 1) and the steering sensitivity of the settings screen's sliders.
  void UpdateSoundVolume(float volume);
  void UpdateSensitivity(float sensitivity);
  void UpdateVibrationState(int state);

  // --- day rules (UserDataDayRules.cpp) ---
  // Day number since the first start, counting elapsed 24-hour periods; the first day is 1.
  int DiffDay() const;
  bool GetSignState() const;
  void UpdateSignTime();
  bool OpenSignState() const;
  void UpdateOpenSignTime();
  bool OpenDailyState() const;
  void UpdateOpenDailyTime();
  // Resets the chests when dailyTime lies on an earlier day; true (and saved) when it did.
  bool RefreshDailyState();
  void RefreshDailyData();
  // The midnight rollover: the level rises only when the third chest was claimed.
  void UpdateDailyTime();
  // The rollover when the stored reset time has passed; true when it ran. Every screen that reads the day's
  // chests, food or song asks first, so the day turns over once, before anyone reads yesterday's state.
  bool RollDailyOver();
  LocalDateTime GetNextDailyTime() const;
  // Sets the state of the first unclaimed chest with that index; saves in every case.
  void UpdateDailyData(int lockIndex, int lockState);
  // Claims a reached chest and credits its gold in one save, so a chest is never claimed without its gold;
  // returns the gold credited (0 when the chest was not reached).
  int ClaimDailyGold(int lockIndex, int gold);
  // The chest at list position 0..2; a locked chest of that index (logged) outside the list.
  DailyChestData GetDailyDataByIndex(int index) const;
  int DailyPointState() const;
  int DailyUnlockIndex() const;
  void UpdateCakeNum(int num);
  void UpdateDailySongId(int id);

  // --- unlock bookkeeping (UserDataUnlocks.cpp) ---
  int UpdateUnlockPlayerList(int id);
  int GetUnlockPlayerTimes(int id) const;
  void UpdateLockPlayer(int id);
  void UpdateGainPlayer(int playerId, bool state);
  bool GetGainPlayerState(int playerId) const;
  bool GetShopState() const;

 private:
  UserSongData* FindSong(int songID);
  const UserSongData* FindSong(int songID) const;
  void InstallProgressQueries();
  // Counters and balances saturate instead of wrapping: a wrapped balance would be a plainly wrong result.
  static int32_t AddClamped(int32_t value, int64_t delta);

  UserData _data;
};

}  // namespace pawbeat
