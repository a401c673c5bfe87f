// Start-up cost of the configuration data: every CSV table and every beat map loaded from disk. The tables come
// from the build tree's assets folder next to this executable; beat maps are the generated ones when present,
// otherwise eight synthetic maps of 500 rows (the size of a 90-second song at a hard density).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "game/config/ADConfigManager.h"
#include "game/config/ColorListManager.h"
#include "game/config/DailyListManager.h"
#include "game/config/PanelConfigAsset.h"
#include "game/config/PlayerInfoManager.h"
#include "game/config/PoolConfigAsset.h"
#include "game/config/SceneListManager.h"
#include "game/config/SongConfigAsset.h"
#include "game/config/SongListManager.h"
#include "game/core/GameReset.h"

namespace {

namespace fs = std::filesystem;

fs::path PackagedAssets() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return exe.parent_path().parent_path() / "assets";
}

// A copy of the packaged tables plus beat maps, in a scratch folder.
fs::path PrepareAssets() {
  fs::path root = fs::temp_directory_path() / ("pawbeat-config-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::path packaged = PackagedAssets();
  fs::create_directories(root / "Config" / "SongConfig");
  fs::copy(packaged / "CSV", root / "CSV", fs::copy_options::recursive);
  for (const char* asset : {"Config/PoolConfig.json", "Config/PanelConfig.json"})
    fs::copy(packaged / asset, root / asset);
  std::error_code ec;
  if (fs::exists(packaged / "Config" / "SongConfig", ec) && !fs::is_empty(packaged / "Config" / "SongConfig", ec)) {
    fs::copy(packaged / "Config" / "SongConfig", root / "Config" / "SongConfig", fs::copy_options::recursive);
    return root;
  }
  for (int song = 1001; song <= 1008; ++song) {
    std::ofstream out(root / "Config" / "SongConfig" / (std::to_string(song) + ".csv"));
    out << "id,time,pos_x,type,other\n";
    for (int row = 1; row <= 500; ++row) {
      out << row << "," << (row - 1) * 0.18 << "," << ((row % 7) - 3) * 0.4 << "," << (row % 5 == 0 ? "c2" : "c1")
          << "," << (row % 5 == 0 ? "1" : "0") << "\n";
    }
  }
  return root;
}

void BM_LoadAllTablesAndBeatMaps(benchmark::State& state) {
  engine::Log::SetEcho(false);
  fs::path root = PrepareAssets();
  engine::Resources::SetRoot(root.string());
  std::size_t rows = 0;
  for (auto _ : state) {
    pawbeat::GameReset::ResetAll();
    rows = pawbeat::SongListManager::Instance()->ReadData.size();
    rows += pawbeat::SceneListManager::Instance()->ReadData.size();
    rows += pawbeat::ColorListManager::Instance()->ReadData.size();
    rows += pawbeat::PlayerInfoManager::Instance()->ReadData.size();
    rows += pawbeat::DailyListManager::Instance()->ReadData.size();
    rows += pawbeat::ADConfigManager::Instance()->configDic.size();
    for (const auto& song : *pawbeat::SongConfigAsset::Instance()->songConfigArr) rows += song.songConfigArr.size();
    rows += pawbeat::PoolConfigAsset::Instance()->configArr.size();
    rows += pawbeat::PanelConfigAsset::Instance()->panelArr.size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
  pawbeat::GameReset::ResetAll();
  fs::remove_all(root);
}
BENCHMARK(BM_LoadAllTablesAndBeatMaps)->Unit(benchmark::kMillisecond);

}  // namespace
