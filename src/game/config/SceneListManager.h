#pragma once
// The scenery table. Lookups by id expect an id of the table; an unknown one logs one line and gives nullptr,
// "" or -1.

#include <string>
#include <vector>

#include "game/config/CsvTable.h"
#include "game/config/SceneInfo.h"
#include "game/core/Singleton.h"

namespace pawbeat {

class SceneListManager : public Singleton<SceneListManager> {
 public:
  std::string filePath = "CSV/scene_list";
  CsvTable<SceneInfo> sceneDic;
  std::vector<SceneInfo> ReadData;

  void Init() override;

  const SceneInfo* GetSceneInfoById(int id) const;
  std::string GetScenePath(int id) const;
  int GetSceneColorId(int id) const;
  // Number of sceneries plus one: the exclusive upper bound when drawing a scenery id from 1.
  int GetSceneCount() const { return static_cast<int>(ReadData.size()) + 1; }
  // Position counted from 0; -1 when absent.
  int GetSceneIndexById(int id) const;
  // Drops the table; later lookups find nothing.
  void Dispose() override;
};

}  // namespace pawbeat
