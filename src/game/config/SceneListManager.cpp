/*
 * Loads the scenery table and serves lookups from two containers. Searches by id go through
 * sceneDic, while the count and positions come from ReadData, so Init fills both and Dispose
 * clears both; changing only one would make the answers disagree.
 */
#include "game/config/SceneListManager.h"

#include "engine/base/Log.h"
#include "game/config/CsvDataTools.h"

namespace pawbeat {

void SceneListManager::Init() {
  sceneDic = CsvDataTools::ReadCsvData<SceneInfo>(filePath);
  ReadData = sceneDic.Values();
}

const SceneInfo* SceneListManager::GetSceneInfoById(int id) const {
  const SceneInfo* scene = sceneDic.Find(id);
  if (!scene) engine::Log::Error("the id is not in the scene_list" + std::to_string(id));
  return scene;
}

std::string SceneListManager::GetScenePath(int id) const {
  const SceneInfo* scene = GetSceneInfoById(id);
  return scene ? scene->path : std::string();
}

int SceneListManager::GetSceneColorId(int id) const {
  const SceneInfo* scene = GetSceneInfoById(id);
  return scene ? scene->colorState : -1;
}

int SceneListManager::GetSceneIndexById(int id) const {
  // Searches the rows directly, so a miss here writes no log line, unlike the lookups through
  // GetSceneInfoById.
  for (size_t i = 0; i < ReadData.size(); ++i) {
    if (ReadData[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

void SceneListManager::Dispose() {
  sceneDic.Clear();
  ReadData.clear();
}

}  // namespace pawbeat
