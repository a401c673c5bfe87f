#pragma once
// The daily challenge levels.

#include <string>
#include <vector>

#include "game/config/CsvTable.h"
#include "game/config/DailyList.h"
#include "game/core/Singleton.h"

namespace pawbeat {

class DailyListManager : public Singleton<DailyListManager> {
 public:
  std::string dailyPath = "CSV/daily_list";
  CsvTable<DailyList> dic;
  std::vector<DailyList> ReadData;

  void Init() override;

  // The level, or nullptr after logging "the id is not in the daily_list<id>".
  const DailyList* GetDailyListById(int id) const;
  void Dispose() override;
};

}  // namespace pawbeat
