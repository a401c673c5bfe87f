/*
 * Holds the progress record in memory and saves it as a whole after a change. Init has to run
 * first, since it sets the path that WriteData uses and loads the record. Song lookups share
 * FindSong, a linear search, and the config tables reach song, ball and reward progress through
 * the hooks installed here.
 */
#include "game/progress/UserDataCtrl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/storage/PersistentFolder.h"
#include "game/config/PlayerInfoManager.h"
#include "game/config/ProgressQueries.h"
#include "game/core/JsonDataTool.h"

namespace pawbeat {
int32_t UserDataCtrl::AddClamped(int32_t value, int64_t delta) {
  // Adding in 64 bits keeps the sum exact before it is limited: 2147483600 plus 100 stops at
  // 2147483647.
  int64_t sum = int64_t{value} + delta;
  sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(sum);
}

void UserDataCtrl::Init() {
  filePath = engine::PersistentFolder::Path() + "/json/userData.json";
  _data = JsonDataTool::ReadJson<UserData>(filePath);
  // Comes after the load, so the tables' first question is already answered from the stored
  // record.
  InstallProgressQueries();
}

void UserDataCtrl::InstallProgressQueries() {
  ProgressHooks hooks;
  // The hooks capture nothing and fetch the instance on each call, so they hold no pointer to this
  // object.
  hooks.HasSong = [](int songID) { return UserDataCtrl::Instance()->HasSong(songID); };
  hooks.GetSongStar = [](int songID) { return UserDataCtrl::Instance()->GetSongStar(songID); };
  hooks.GainedPlayer = [](int playerId) { return UserDataCtrl::Instance()->GainedPlayer(playerId); };
  hooks.LockPlayer = []() -> std::optional<RewardBallProgress> {
    const UnlockPlayer* lock = UserDataCtrl::Instance()->LockPlayer();
    if (lock == nullptr) return std::nullopt;
    // Hands out a copy, so the tables cannot change the live entry.
    return RewardBallProgress{lock->playerID, lock->progressValue};
  };
  ProgressQueries::Install(std::move(hooks));
}

void UserDataCtrl::WriteData() { JsonDataTool::WriteJson(filePath, _data); }

int UserDataCtrl::UpdateGold(int num) {
  // A negative num spends. The balance is not held at zero here, so 20 with -50 becomes -30;
  // whether the player can afford it is for the caller to check.
  _data.goldCost = AddClamped(_data.goldCost, num);
  WriteData();
  return _data.goldCost;
}

void UserDataCtrl::UpdatePlayerID(int playerID) {
  _data.playerID = playerID;
  // Selecting a ball also makes it owned. GainedPlayer is true for free balls and for those
  // already listed, so neither is added to playerList.
  if (!GainedPlayer(playerID)) _data.playerList.push_back(playerID);
  WriteData();
}

bool UserDataCtrl::GainedPlayer(int playerId) const {
  const PlayerInfo* info = PlayerInfoManager::Instance()->FindPlayer(playerId);
  // A lockType of "0" in the table means free for everyone; a ball missing from the table can
  // still be owned through the record's list.
  if (info != nullptr && info->lockType == "0") return true;
  return std::find(_data.playerList.begin(), _data.playerList.end(), playerId) != _data.playerList.end();
}

// The pointer leads into songList and may dangle once an entry is appended, so use it before the
// list grows.
UserSongData* UserDataCtrl::FindSong(int songID) {
  auto it = std::find_if(_data.songList.begin(), _data.songList.end(),
                         [songID](const UserSongData& song) { return song.songID == songID; });
  return it == _data.songList.end() ? nullptr : &*it;
}

const UserSongData* UserDataCtrl::FindSong(int songID) const {
  // The other overload only searches, so casting const away modifies nothing, and the const result
  // keeps callers from writing.
  return const_cast<UserDataCtrl*>(this)->FindSong(songID);
}

bool UserDataCtrl::HasSong(int songID) const { return FindSong(songID) != nullptr; }

int UserDataCtrl::GetSongLockType(int songID) const {
  const UserSongData* song = FindSong(songID);
  return song ? song->lockType : 0;
}

int UserDataCtrl::GetSongStar(int songID) const {
  const UserSongData* song = FindSong(songID);
  return song ? song->star : 0;
}

int UserDataCtrl::GetSongScore(int songID) const {
  const UserSongData* song = FindSong(songID);
  // -1 tells a song without an entry from one unlocked but unplayed, whose score is 0.
  return song ? song->score : -1;
}

void UserDataCtrl::AddSongData(int songID) {
  if (UserSongData* song = FindSong(songID)) {
    song->lockType = 1;
  } else {
    _data.songList.push_back(UserSongData{songID, 0, 0, 1});
  }
  WriteData();
}

void UserDataCtrl::UpdateSongData(int songID, int starCount, int socreNum) {
  if (UserSongData* song = FindSong(songID)) {
    // Best stars and best score may come from different runs: 3 stars with 900, then 2 stars with
    // 1200, leaves 3 and 1200.
    song->star = std::max(song->star, starCount);
    song->score = std::max(song->score, socreNum);
  } else {
    // With lockType 0 the song now counts for HasSong while GetSongLockType still answers 0.
    _data.songList.push_back(UserSongData{songID, starCount, socreNum, 0});
  }
  WriteData();
}

void UserDataCtrl::RecordeSongID(int id) {
  if (!HasSong(id)) return;
  _data.lastSongID = id;
  WriteData();
}

void UserDataCtrl::UpdateLevelID() {
  _data.levelID = AddClamped(_data.levelID, 1);
  WriteData();
}

void UserDataCtrl::UpdateCelebrateCount() {
  _data.celebrateCount = AddClamped(_data.celebrateCount, 1);
  WriteData();
}

void UserDataCtrl::UpdateTotalGameNum() {
  _data.totalGameNum = AddClamped(_data.totalGameNum, 1);
  WriteData();
}

void UserDataCtrl::UpdateNewPlayer() {
  // IsNewPlayer tests for 0, so the first call on a new record already ends that state.
  _data.NewPlayer = AddClamped(_data.NewPlayer, 1);
  WriteData();
}

int UserDataCtrl::UpdatePlaySongCount() {
  _data.playSongCount = AddClamped(_data.playSongCount, 1);
  WriteData();
  // The count returned includes this call: a stored 4 gives 5.
  return _data.playSongCount;
}

int UserDataCtrl::UpdateInterShowCount() {
  _data.interShowCount = AddClamped(_data.interShowCount, 1);
  WriteData();
  return _data.interShowCount;
}

int UserDataCtrl::UpdateRewardShowCount() {
  _data.rewardShowCount = AddClamped(_data.rewardShowCount, 1);
  WriteData();
  return _data.rewardShowCount;
}

void UserDataCtrl::UpdateSoundState(int state) {
  _data.soundState = state;
  WriteData();
}

void UserDataCtrl::UpdateSoundVolume(float volume) {
  // NaN would pass through the clamp into the record, so it is dropped here without a save.
  if (!std::isfinite(volume)) return;
  _data.soundVolmue = std::clamp(volume, 0.0f, 1.0f);
  WriteData();
}

void UserDataCtrl::UpdateSensitivity(float sensitivity) {
  // Zero and negative values are ignored rather than clamped, and no upper limit is applied.
  if (!std::isfinite(sensitivity) || sensitivity <= 0.0f) return;
  _data.sensitivityVal = sensitivity;
  WriteData();
}

void UserDataCtrl::UpdateVibrationState(int state) {
  _data.vibrationState = state;
  WriteData();
}

}  // namespace pawbeat
