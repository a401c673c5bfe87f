// Importing a player's MP3: a 3-minute song (the first shipped song looped on its bar lines, encoded once by lame)
// charted into three maps, goal under 3 s; and the peak memory of `pawbeat-map import` on the 3-minute song and on
// one three times as long: the decode is streamed, so only the MP3's own bytes and the per-hop measurements grow
// with the length.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "BenchSmoke.h"
#include "charts/SongImport.h"
#include "engine/audio/Mp3Decoder.h"
#include "engine/base/Log.h"

namespace {

namespace fs = std::filesystem;

// An MP3 of `seconds` of song 1001 (100 bpm, 4/4) looped over its whole bars, so the beat runs on through every
// repeat; "" when the song or lame is missing.
std::string SongOf(int seconds) {
  // The songs live in a folder of this process, removed when it ends.
  static const struct Folder {
    fs::path path = fs::temp_directory_path() / ("pawbeat-importbench-" + std::to_string(::getpid()));
    ~Folder() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } scratch;
  static std::map<int, std::string> made;
  if (made.count(seconds)) return made[seconds];
  const fs::path& folder = scratch.path;
  fs::create_directories(folder);
  std::ifstream file(fs::path(PAWBEAT_BUILT_ASSETS) / "mp3" / "1001.mp3", std::ios::binary);
  auto bytes =
      std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  std::string error;
  auto decoder = engine::Mp3Decoder::Open(bytes, error);
  if (!decoder || decoder->Channels() != 2 || decoder->SampleRate() != 44100) return made[seconds] = "";
  std::vector<int16_t> song = decoder->ReadAll();
  const size_t bar = 44100 * 240 / 100 * 2;  // four beats at 100 bpm, in samples of both channels
  song.resize(song.size() / bar * bar);
  if (song.empty()) return made[seconds] = "";
  std::vector<int16_t> pcm;
  const size_t wanted = static_cast<size_t>(seconds) * 44100 * 2;
  while (pcm.size() < wanted) pcm.insert(pcm.end(), song.begin(), song.end());
  pcm.resize(wanted);
  const fs::path wav = folder / ("song" + std::to_string(seconds) + ".wav");
  const fs::path mp3 = folder / ("song" + std::to_string(seconds) + ".mp3");
  std::ofstream out(wav, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + static_cast<uint32_t>(pcm.size() * 2));
  out.write("WAVEfmt ", 8);
  u32(16), u16(1), u16(2), u32(44100), u32(44100 * 4), u16(4), u16(16);
  out.write("data", 4);
  u32(static_cast<uint32_t>(pcm.size() * 2));
  out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
  out.close();
  const std::string command = "lame --quiet -b 160 '" + wav.string() + "' '" + mp3.string() + "'";
  const bool encoded = std::system(command.c_str()) == 0;
  fs::remove(wav);
  return made[seconds] = encoded ? mp3.string() : "";
}

// The peak resident size (MB) of `pawbeat-map import` charting `path` in a process of its own.
double ImportPeakMegabytes(const std::string& path) {
  const std::string out = fs::path(path).parent_path().string();
  const pid_t child = fork();
  if (child == 0) {
    if (FILE* quiet = freopen("/dev/null", "w", stdout)) (void)quiet;
    execl(PAWBEAT_MAP_EXE, PAWBEAT_MAP_EXE, "import", path.c_str(), "--difficulty", "expert", "--out", out.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss / 1024.0;
}

void BM_ImportSong(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  const int seconds = static_cast<int>(state.range(0));
  const std::string path = SongOf(seconds);
  if (path.empty()) {
    state.SkipWithError("no shipped songs or no lame to make the song");
    return;
  }
  for (auto _ : state) {
    std::atomic<bool> cancel{false};
    pawbeat::charts::ImportedSong song = pawbeat::charts::ImportSong(path, {}, cancel);
    if (song.refusal != pawbeat::charts::ImportRefusal::None) state.SkipWithError("the song was refused");
    benchmark::DoNotOptimize(song);
  }
  state.counters["peak_rss_mb"] = ImportPeakMegabytes(path);
  engine::Log::SetEnabled(true);
}
// The smoke run leaves out the long song: encoding nine minutes would be most of its cost.
BENCHMARK(BM_ImportSong)
    ->ArgName("seconds")
    ->Arg(180)
    ->Apply([](benchmark::internal::Benchmark* b) {
      if (!benchsmoke::Active()) b->Arg(540);
    })
    ->Unit(benchmark::kMillisecond)
    ->MinTime(benchsmoke::Seconds(1.0));

}  // namespace
