// A beat map as its CSV text (the first line, the header, carries the song speed) through the building rules and,
// when they pass, the track builder on the game's own templates: refused with one line or built, never a crash.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/base/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/config/CsvCell.h"
#include "game/config/CsvDataTools.h"
#include "game/config/SongConfig.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameReset.h"
#include "game/gameplay/BeatMapRules.h"
#include "game/gameplay/BlockManager.h"

namespace {

void PrepareScene() {
  pawbeat::GameReset::ResetAll();
  pawbeat::RegisterComponentTypes();
  engine::Resources::SetRoot(PAWBEAT_SOURCE_ASSETS);
  pawbeat::GameCommons::BlockParent = engine::GameObject::Create("Blocks")->GetTransform();
  pawbeat::GameCommons::EffectTrans = engine::GameObject::Create("Effects")->GetTransform();
  pawbeat::GameCommons::ScenesParents = engine::GameObject::Create("Scenes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  PrepareScene();
  // The game resets before it ends; without it the scene and the track's singletons go in static order. One
  // track built first makes the statics a build uses, so they outlive the reset that atexit runs.
  const std::string warmUp = "9\n1,0.0,0,c1,0\n2,0.4,0,d1,0\n3,0.6,0,d3,0\n4,0.8,0,d2,0\n5,1.2,0,c2,1\n";
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(warmUp.data()), warmUp.size());
  std::atexit([] { pawbeat::GameReset::ResetAll(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzzing::Text(data, size);
  const std::string header = text.substr(0, text.find('\n'));
  const float speed = pawbeat::csv::ParseFloat(header).value_or(9.0f);
  auto table = pawbeat::CsvDataTools::ParseCsvData<pawbeat::SongConfig>(text, "Config/SongConfig/fuzz");
  const std::vector<pawbeat::SongConfig>& rows = table.Values();
  if (!pawbeat::BeatMapRules::Check(1002, rows, false)) return 0;
  auto* track = pawbeat::BlockManager::Instance();
  if (track->LoadBeatMap(1002, rows, speed, 1)) {
    FUZZ_CHECK(track->BlockLength > 0);
    engine::Scene::Active().RunStarts();
    track->OnUpdate(glm::vec3(0.0f));
  }
  track->GameEnd();
  return 0;
}
