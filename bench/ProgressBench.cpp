// One save of a realistic progress record (50 songs, 30 owned balls): serialise, atomic replace of the file with
// its flushes, and the preferences mirror (a second atomic replace). Run on the machine's temporary folder (a real
// disk) and, for comparison, on a memory file system where fsync costs nothing. The raw cost of writing and
// flushing a new file on the same disk is for comparison: a save flushes two files and two folders. Through the
// writer thread spaced as during a run, what the frame pays for a save on the same disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "BenchSmoke.h"
#include "engine/base/Log.h"
#include "engine/storage/DurableWriter.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameReset.h"
#include "game/core/JsonDataTool.h"
#include "game/progress/UserDataCtrl.h"

namespace {

namespace fs = std::filesystem;

void FillRealisticRecord(pawbeat::UserDataCtrl* ctrl) {
  for (int i = 0; i < 50; ++i) ctrl->UpdateSongData(1001 + i, i % 4, 1000 + 37 * i);
  for (int i = 0; i < 30; ++i) ctrl->UpdatePlayerID(100 + i);
  for (int i = 0; i < 6; ++i) ctrl->UpdateUnlockPlayerList(200 + i);
  for (int i = 0; i < 4; ++i) ctrl->UpdateGainPlayer(100 + i, i % 2 == 0);
}

void SaveProgress(benchmark::State& state, const fs::path& root, bool threaded = false) {
  fs::path folder = root / ("pawbeat-progress-bench-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  pawbeat::GameReset::ResetAll();
  engine::Log::SetEcho(false);
  engine::PersistentFolder::Override(folder.string());
  engine::Preferences::Reset();
  pawbeat::UserDataCtrl* ctrl = pawbeat::UserDataCtrl::Instance();
  FillRealisticRecord(ctrl);
  state.counters["bytes"] = static_cast<double>(pawbeat::JsonDataTool::Serialise(ctrl->Data())->size());
  if (threaded) {
    engine::DurableWriter::Start();
    engine::DurableWriter::SetSpacing(1.0);
  }
  for (auto _ : state) ctrl->UpdateGold(1);
  pawbeat::GameReset::ResetAll();  // stops the thread once the last save is on the disk
  engine::Preferences::Reset();
  engine::PersistentFolder::Reset();
  engine::Log::SetEcho(true);
  fs::remove_all(folder);
}

void BM_SaveProgressOnDisk(benchmark::State& state) { SaveProgress(state, fs::temp_directory_path()); }
void BM_SaveProgressOnDiskThroughTheWriter(benchmark::State& state) {
  SaveProgress(state, fs::temp_directory_path(), true);
}
void BM_SaveProgressInMemory(benchmark::State& state) {
  SaveProgress(state, fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path());
}

// A new 6 KB file written and flushed (fdatasync), as the atomic replace does with its temporary file.
void BM_FlushOfANewFileOnDisk(benchmark::State& state) {
  const std::string file = (fs::temp_directory_path() / ("pawbeat-flush-bench-" + std::to_string(::getpid()))).string();
  const std::string bytes(6437, 'x');
  for (auto _ : state) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      if (fd >= 0) ::close(fd);
      state.SkipWithError("cannot write the temporary file");
      break;
    }
    ::fdatasync(fd);
    ::close(fd);
    state.PauseTiming();
    ::unlink(file.c_str());  // the next round writes a new file, as every save does
    state.ResumeTiming();
  }
  ::unlink(file.c_str());
}

BENCHMARK(BM_FlushOfANewFileOnDisk)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(benchsmoke::Count(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveProgressOnDisk)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(benchsmoke::Count(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveProgressOnDiskThroughTheWriter)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(benchsmoke::Count(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveProgressInMemory)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(benchsmoke::Count(5))
    ->ReportAggregatesOnly(true);

}  // namespace
