/*
 * Loads the daily challenge table into an id lookup plus a list of the same records in file order;
 * lookups find nothing until Init has run.
 */
#include "game/config/DailyListManager.h"

#include "engine/base/Log.h"
#include "game/config/CsvDataTools.h"

namespace pawbeat {

void DailyListManager::Init() {
  dic = CsvDataTools::ReadCsvData<DailyList>(dailyPath);
  ReadData = dic.Values();
}

const DailyList* DailyListManager::GetDailyListById(int id) const {
  const DailyList* level = dic.Find(id);
  if (!level) engine::Log::Error("the id is not in the daily_list" + std::to_string(id));
  return level;
}

void DailyListManager::Dispose() { dic.Clear(); }

}  // namespace pawbeat
