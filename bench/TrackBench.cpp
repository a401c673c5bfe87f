// The track's costs: building the whole track of a beat map of 100 to 10,000 rows (tiles and items from their pools)
// and of the densest shipped song, and one frame of BlockManager::OnUpdate with 300 tiles, 40 of them moving, and 200
// items.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "BenchMaps.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/config/SongConfigAsset.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameReset.h"
#include "game/gameplay/BlockManager.h"

namespace {

namespace fs = std::filesystem;

using benchmaps::Row;

// A clean game on the packaged assets with one hand-made beat map for song 1002.
void Prepare(std::vector<pawbeat::SongConfig> rows) {
  pawbeat::GameReset::ResetAll();
  pawbeat::RegisterComponentTypes();
  engine::Log::SetEcho(false);
  std::error_code ec;
  engine::Resources::SetRoot((fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets").string());
  pawbeat::GameCommons::BlockParent = engine::GameObject::Create("Blocks")->GetTransform();
  pawbeat::GameCommons::EffectTrans = engine::GameObject::Create("Effects")->GetTransform();
  pawbeat::GameCommons::ScenesParents = engine::GameObject::Create("Scenes");
  benchmaps::InstallMap(1002, std::move(rows));
}

// Building a whole track over the previous one (its teardown included), at 100 to 10,000 rows: tiles of every
// kind, a long tile with a vibration point and a slide group every 40 rows. The cost should grow linearly.
void BM_BuildTrack(benchmark::State& state) {
  Prepare(benchmaps::MixedMap(static_cast<int>(state.range(0))));
  auto* track = pawbeat::BlockManager::Instance();
  for (auto _ : state) {
    bool built = track->LoadConfigByID(1002);
    benchmark::DoNotOptimize(built);
    // The frame after preparing a run starts the new components, as the game loop does.
    engine::Scene::Active().RunStarts();
  }
  state.counters["tiles"] = static_cast<double>(track->BlockLength);
  state.counters["us_per_row"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  pawbeat::GameReset::ResetAll();
  pawbeat::SongConfigAsset::instance.reset();
}
BENCHMARK(BM_BuildTrack)->ArgName("rows")->Arg(100)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The densest shipped beat map, as a player's run prepares it.
void BM_BuildDensestShippedSong(benchmark::State& state) {
  Prepare({});
  pawbeat::SongConfigAsset::instance.reset();  // the packaged maps, loaded from the assets folder
  const auto& maps = *pawbeat::SongConfigAsset::Instance()->songConfigDic;
  int densest = 0;
  size_t rows = 0;
  for (const auto& [id, map] : maps) {
    if (map.size() > rows) {
      rows = map.size();
      densest = id;
    }
  }
  auto* track = pawbeat::BlockManager::Instance();
  for (auto _ : state) {
    bool built = track->LoadConfigByID(densest);
    benchmark::DoNotOptimize(built);
    engine::Scene::Active().RunStarts();
  }
  state.counters["song"] = densest;
  state.counters["tiles"] = static_cast<double>(track->BlockLength);
  pawbeat::GameReset::ResetAll();
  pawbeat::SongConfigAsset::instance.reset();
}
BENCHMARK(BM_BuildDensestShippedSong)->Unit(benchmark::kMillisecond);

// 300 tiles, every 7th one moving (40 at the start of the track... and beyond), 170 slide points and 30 diamonds.
void BM_TrackOnUpdateFrame(benchmark::State& state) {
  std::vector<pawbeat::SongConfig> rows;
  int id = 1;
  int moving = 0;
  for (int i = 0; i < 300; ++i) {
    bool move = i % 7 == 3 && moving < 40;
    moving += move;
    rows.push_back(Row(id++, 0.4f * static_cast<float>(i), move ? "c2" : "c1", 0.0f, "1"));
  }
  rows.insert(rows.begin() + 1, Row(9000, 0.1f, "e1"));
  for (int k = 0; k < 169; ++k) rows.insert(rows.begin() + 2 + k, Row(9001 + k, 0.12f + 0.001f * k, "e3"));
  rows.insert(rows.begin() + 171, Row(9500, 0.3f, "e2"));
  Prepare(std::move(rows));
  auto* track = pawbeat::BlockManager::Instance();
  track->LoadConfigByID(1002);
  track->GenerateDiamond();
  track->MoveBlock(0, 1e6f, false);  // every tile brought in: the moving ones move
  engine::Time::Advance(1.0 / 60.0);
  // The ball before every item: a frame looks at none beyond its reach (it once checked all of them).
  glm::vec3 ball(0.0f, 0.0f, -20.0f);
  for (auto _ : state) track->OnUpdate(ball);
  state.counters["tiles"] = static_cast<double>(track->BlockLength);
  state.counters["moving"] = static_cast<double>(track->moveList.size());
  state.counters["items"] = static_cast<double>(track->ballItemList.size() + track->items.size());
  pawbeat::GameReset::ResetAll();
  pawbeat::SongConfigAsset::instance.reset();
}
BENCHMARK(BM_TrackOnUpdateFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
