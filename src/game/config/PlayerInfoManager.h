#pragma once
// The ball table: unlock rules, prices, what the store and the carousel show, and the next reward ball.
// Ownership comes from the progress record (ProgressQueries::GainedPlayer).

#include <string>
#include <vector>

#include "game/config/CsvTable.h"
#include "game/config/PlayerInfo.h"
#include "game/core/Singleton.h"

namespace pawbeat {

class PlayerInfoManager : public Singleton<PlayerInfoManager> {
 public:
  std::string filePath = "CSV/player_list";
  CsvTable<PlayerInfo> playerDic;
  std::vector<PlayerInfo> ReadData;

  void Init() override;

  // The record, or nullptr after logging "the id is not in the excel<id>".
  const PlayerInfo* GetPlayerInfoByID(int id) const;
  // The record's path, or "" with the same log line.
  std::string GetPlayerPathByID(int id) const;
  // The record without a log line (ownership checks).
  const PlayerInfo* FindPlayer(int id) const { return playerDic.Find(id); }

  // lockType "A" gives A, "A_B" gives A + B. -1 (logged) for an unknown ball or a part that is not a number.
  int GetLockTypeById(int id) const;
  // Gold price: the part of cost before the first "_". -1 (logged) for an unknown ball or a non-number;
  // callers treat a negative price as not for sale.
  int GetCostByID(int id) const;
  // Videos that unlock the ball: the second part of cost when there is one, else the first. -1 as above.
  int GetADByID(int id) const;

  // Balls the store shows, in table order: all but the lock type "4" ones the player does not own.
  std::vector<PlayerInfo> GetPlayerArr() const;
  // Position in the table counted from 0; -1 when absent.
  int GetIndexById(int id) const;
  // Shown balls before this one: its carousel position; -1 when absent.
  int GetPlayerIndexById(int id) const;
  // First ball of lock type "2" not owned; -1 when none.
  int GetADPlayerID() const;
  // The next reward ball (see the .cpp); lv is not used. -1 when no ball qualifies.
  int GetPlayerID(int lv) const;

  void Dispose() override;

 private:
  bool IsShown(const PlayerInfo& info) const;
};

}  // namespace pawbeat
