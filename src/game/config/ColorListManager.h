#pragma once
// The colour table: colour schemes by id.

#include <string>
#include <vector>

#include "game/config/ColorList.h"
#include "game/config/CsvTable.h"
#include "game/core/Singleton.h"

namespace pawbeat {

class ColorListManager : public Singleton<ColorListManager> {
 public:
  std::string colorListPath = "CSV/bgcolor";
  CsvTable<ColorList> dic;
  std::vector<ColorList> ReadData;

  void Init() override;

  // The scheme, or nullptr after logging "the id is not in the bgcolor".
  const ColorList* GetColorListByID(int id) const;
  void Dispose() override;
};

}  // namespace pawbeat
