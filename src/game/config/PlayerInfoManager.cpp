#include "game/config/PlayerInfoManager.h"

#include <optional>

#include "engine/base/Log.h"
#include "game/config/CsvCell.h"
#include "game/config/CsvDataTools.h"
#include "game/config/ProgressQueries.h"

namespace pawbeat {
namespace {

// The first and, when present, second "_"-separated parts of a cell as integers; logs and gives nullopt when a
// part is not a number.
struct Parts {
  int first = 0;
  std::optional<int> second;
};

std::optional<Parts> SplitNumbers(const PlayerInfo& info, const std::string& text, const char* column) {
  std::vector<std::string> pieces = csv::Split(text, '_');
  Parts parts;
  auto first = csv::ParseInt(pieces[0]);
  std::optional<int> second;
  if (pieces.size() > 1) second = csv::ParseInt(pieces[1]);
  if (!first || (pieces.size() > 1 && !second)) {
    engine::Log::Error("the ball " + std::to_string(info.id) + " has a " + column + " that is not a number: \"" + text +
                       "\"");
    return std::nullopt;
  }
  parts.first = *first;
  parts.second = second;
  return parts;
}

}  // namespace

void PlayerInfoManager::Init() {
  playerDic = CsvDataTools::ReadCsvData<PlayerInfo>(filePath);
  ReadData = playerDic.Values();
}

const PlayerInfo* PlayerInfoManager::GetPlayerInfoByID(int id) const {
  const PlayerInfo* info = playerDic.Find(id);
  if (!info) engine::Log::Error("the id is not in the excel" + std::to_string(id));
  return info;
}

std::string PlayerInfoManager::GetPlayerPathByID(int id) const {
  const PlayerInfo* info = GetPlayerInfoByID(id);
  return info ? info->path : std::string();
}

int PlayerInfoManager::GetLockTypeById(int id) const {
  const PlayerInfo* info = GetPlayerInfoByID(id);
  if (!info) return -1;
  auto parts = SplitNumbers(*info, info->lockType, "lockType");
  if (!parts) return -1;
  return parts->first + parts->second.value_or(0);
}

int PlayerInfoManager::GetCostByID(int id) const {
  const PlayerInfo* info = GetPlayerInfoByID(id);
  if (!info) return -1;
  auto parts = SplitNumbers(*info, info->cost, "cost");
  return parts ? parts->first : -1;
}

int PlayerInfoManager::GetADByID(int id) const {
  const PlayerInfo* info = GetPlayerInfoByID(id);
  if (!info) return -1;
  auto parts = SplitNumbers(*info, info->cost, "cost");
  if (!parts) return -1;
  return parts->second.value_or(parts->first);
}

bool PlayerInfoManager::IsShown(const PlayerInfo& info) const {
  return info.lockType != "4" || ProgressQueries::GainedPlayer(info.id);
}

std::vector<PlayerInfo> PlayerInfoManager::GetPlayerArr() const {
  std::vector<PlayerInfo> shown;
  for (const PlayerInfo& info : ReadData) {
    if (IsShown(info)) shown.push_back(info);
  }
  return shown;
}

int PlayerInfoManager::GetIndexById(int id) const {
  for (size_t i = 0; i < ReadData.size(); ++i) {
    if (ReadData[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

int PlayerInfoManager::GetPlayerIndexById(int id) const {
  int before = 0;
  for (const PlayerInfo& info : ReadData) {
    if (info.id == id) return before;
    if (IsShown(info)) ++before;
  }
  return -1;
}

int PlayerInfoManager::GetADPlayerID() const {
  for (const PlayerInfo& info : ReadData) {
    if (info.lockType == "2" && !ProgressQueries::GainedPlayer(info.id)) return info.id;
  }
  return -1;
}

// Candidates are balls not owned and not of lock type "4". With no reward ball yet, the last candidate wins.
// While the reward ball is below 100 % it stays the target as long as any candidate exists. At 100 % the first
// candidate other than the reward ball is the next target. A reward ball id below 0 means there is none.
int PlayerInfoManager::GetPlayerID(int /*lv*/) const {
  std::optional<RewardBallProgress> current = ProgressQueries::LockPlayer();
  if (current && current->playerID < 0) current.reset();
  int result = -1;
  for (const PlayerInfo& info : ReadData) {
    if (info.lockType == "4" || ProgressQueries::GainedPlayer(info.id)) continue;
    if (!current) {
      result = info.id;
    } else if (current->progressValue < 100) {
      result = current->playerID;
    } else if (info.id != current->playerID) {
      return info.id;
    }
  }
  return result;
}

void PlayerInfoManager::Dispose() { playerDic.Clear(); }

}  // namespace pawbeat
