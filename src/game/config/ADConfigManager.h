#pragma once
// The advert pacing table. The game reads only GetAdTime(1).

#include <string>

#include "game/config/ADConfig.h"
#include "game/config/CsvTable.h"
#include "game/core/Singleton.h"

namespace pawbeat {

class ADConfigManager : public Singleton<ADConfigManager> {
 public:
  std::string filePath = "CSV/adconfig";
  CsvTable<ADConfig> configDic;

  void Init() override;

  // The row, or nullptr after logging "the id is not in the adconfig<id>".
  const ADConfig* GetConfigById(int id) const;
  // Columns of the row; an unknown row (logged as above) gives 0, except GetAdTime, which gives kDefaultAdTime so a
  // broken table never lets interstitials follow each other without a pause.
  static constexpr int kDefaultAdTime = 30;
  int GetAdTime(int id) const;
  int PlayCount(int id) const;
  int NuPlayCount(int id) const;
  void Dispose() override;
};

}  // namespace pawbeat
