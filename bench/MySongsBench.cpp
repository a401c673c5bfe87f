// What the player's own songs cost the start: the folder's MP3s are looked up in their chart records (and
// refusal records), read and listed on the main thread before the first frame. A folder of 200 songs, each with
// three charts of a three-minute song, or of 200 refused files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "BenchSmoke.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/net/Md5.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
#include "game/config/SongConfigAsset.h"
#include "game/config/SongListManager.h"
#include "game/core/GameReset.h"
#include "game/mysongs/MySongs.h"
#include "game/mysongs/OwnSongIds.h"
#include "game/mysongs/OwnSongRecord.h"
#include "game/mysongs/OwnSongRefusal.h"

namespace {

namespace fs = std::filesystem;
using namespace pawbeat;

fs::path DataFolder() { return fs::temp_directory_path() / ("pawbeat-bench-mysongs-" + std::to_string(::getpid())); }

// A chart the track builder accepts: a tile every half second for three minutes.
std::string ThreeMinuteMap() {
  std::string text = "id,time,pos_x,type,other\n";
  for (int i = 0; i < 360; ++i) text += std::to_string(i + 1) + "," + std::to_string(0.5 * i) + ",0,c1,0\n";
  return text;
}

// `count` MP3s in the folder, each with its record: a chart record for songs, a refusal record otherwise.
void FillFolder(int count, bool songs) {
  fs::remove_all(DataFolder());
  const fs::path mp3s = DataFolder() / "mysongs";
  fs::create_directories(mp3s);
  const std::string map = ThreeMinuteMap();
  std::vector<int> taken;
  for (int i = 0; i < count; ++i) {
    const std::string file = "song " + std::to_string(i) + ".mp3";
    const std::string bytes = "an MP3 stands in here " + std::to_string(i);
    std::ofstream(mp3s / file, std::ios::binary) << bytes;
    const std::string md5 = engine::Md5Hex(bytes);
    std::int64_t size = 0, modified = 0;
    StatOwnSongFile((mp3s / file).string(), size, modified);
    if (songs) {
      OwnSongRecord record;
      record.file = file;
      record.size = size;
      record.modified = modified;
      record.md5 = md5;
      record.baseId =
          OwnSongBaseId(md5, [&](int base) { return std::find(taken.begin(), taken.end(), base) != taken.end(); });
      taken.push_back(record.baseId);
      record.title = "Song " + std::to_string(i);
      record.maps = {map, map, map};
      engine::AtomicFile::Replace((DataFolder() / "mysongcharts" / (md5 + ".json")).string(),
                                  WriteOwnSongRecord(record));
    } else {
      const OwnSongRefusal refusal{file, size, modified, md5, ImportRefusal::NoSteadyBeat};
      engine::AtomicFile::Replace(OwnSongRefusalPath((DataFolder() / "mysongcharts" / "refused").string(), file),
                                  WriteOwnSongRefusal(refusal));
    }
  }
}

void BM_MySongsStart(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool songs = state.range(1) != 0;
  GameReset::ResetAll();
  engine::Log::SetEcho(false);
  std::error_code ec;
  const fs::path assets = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
  engine::Resources::SetRoot(assets.string());
  engine::PersistentFolder::Override(DataFolder().string());
  FillFolder(count, songs);
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GameReset::ResetAll();
    SongListManager::Instance();
    SongConfigAsset::Instance();
    state.ResumeTiming();
    rows = MySongs::Instance()->Rows().size();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["busy"] = MySongs::Instance()->Busy() ? 1 : 0;  // 0: nothing was imported again
  GameReset::ResetAll();
  engine::Preferences::Reset();
  engine::PersistentFolder::Reset();
  engine::Log::SetEcho(true);
  fs::remove_all(DataFolder());
}
BENCHMARK(BM_MySongsStart)
    ->ArgNames({"files", "songs"})
    ->Args({200, 1})
    ->Args({200, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::Count(10));

}  // namespace
