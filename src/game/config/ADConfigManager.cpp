/*
 * Loads the pacing table and answers column lookups through GetConfigById, so a missing row is
 * logged in one place while each getter picks its own fallback.
 */
#include "game/config/ADConfigManager.h"

#include "engine/base/Log.h"
#include "game/config/CsvDataTools.h"

namespace pawbeat {

void ADConfigManager::Init() { configDic = CsvDataTools::ReadCsvData<ADConfig>(filePath); }

// Do not keep the returned pointer across Init or Dispose, which replace or clear the table.
const ADConfig* ADConfigManager::GetConfigById(int id) const {
  const ADConfig* row = configDic.Find(id);
  if (!row) engine::Log::Error("the id is not in the adconfig" + std::to_string(id));
  return row;
}

int ADConfigManager::GetAdTime(int id) const {
  const ADConfig* row = GetConfigById(id);
  return row ? row->adTime : kDefaultAdTime;
}

int ADConfigManager::PlayCount(int id) const {
  const ADConfig* row = GetConfigById(id);
  return row ? row->playCount : 0;
}

int ADConfigManager::NuPlayCount(int id) const {
  const ADConfig* row = GetConfigById(id);
  return row ? row->nuPlayCount : 0;
}

void ADConfigManager::Dispose() { configDic.Clear(); }

}  // namespace pawbeat
