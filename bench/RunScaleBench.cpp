// What a run frame costs against the length of the map (it should follow what is near the ball, not the whole
// track), and how far from its beat the worst landing comes at 144 frames a second on a 10-minute song.
#include <benchmark/benchmark.h>

#include "BenchMaps.h"
#include "BenchRun.h"
#include "BenchSmoke.h"

namespace {

constexpr int kSong = 1002;
constexpr double kStep = 60.0 / 137.0;  // 137 beats a minute

void BM_RunFrameByRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  benchmaps::InstallMap(kSong, benchmaps::MixedMap(rows));
  {
    benchrun::RunRig rig(4000);
    if (!rig.Ok()) {
      state.SkipWithError("no scene template");
      return;
    }
    rig.Ready(kSong);
    for (auto _ : state) {
      if (rig.NeedsRestart()) {
        state.PauseTiming();
        rig.Restart();
        state.ResumeTiming();
      }
      rig.Frame(1.0 / 60.0);
    }
    state.counters["rows"] = rows;
    state.counters["tiles"] = pawbeat::BlockManager::Instance()->BlockLength;
  }
  pawbeat::SongConfigAsset::instance.reset();
}
BENCHMARK(BM_RunFrameByRows)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(benchsmoke::Seconds(0.5));

// A whole 10-minute run, frame by frame at 144 Hz at 137 beats a minute; the figure is the largest landing error
// (one frame is 6.944 ms), and that of the last minute, where a float song time is 61 us coarse.
void BM_WorstLanding144Fps10Minutes(benchmark::State& state) {
  // The smoke mode plays 20 seconds of it.
  const int seconds = benchsmoke::Active() ? 20 : 600;
  benchmaps::InstallMap(kSong, benchmaps::SteadyMap(seconds, kStep));
  double worst = 0.0, worstLate = 0.0, rounding = 0.0;
  int landings = 0;
  for (auto _ : state) {
    benchrun::RunRig rig(seconds + 20);
    if (!rig.Ok()) {
      state.SkipWithError("no scene template");
      break;
    }
    // A tile's beat is its row's time plus the game's fixed lead-in, the first one's excepted.
    for (int beat = 0; beat * kStep <= seconds; ++beat) rig.exactBeats.push_back(beat == 0 ? 0.0 : beat * kStep + 0.2);
    rig.Ready(kSong);
    // How far the game holds each beat from the map's: what rounding alone costs, before any frame.
    const auto& tiles = pawbeat::BlockManager::Instance()->blocks;
    for (std::size_t i = 0; i < tiles.size() && i < rig.exactBeats.size(); ++i) {
      rounding = std::max(rounding, std::fabs(static_cast<double>(tiles[i]->BlockTime) - rig.exactBeats[i]));
    }
    for (int frame = 0; frame < 144 * (seconds + 20) && !rig.Over(); ++frame) {
      if (rig.NeedsRestart()) rig.Restart();
      rig.Frame(1.0 / 144.0);
    }
    worst = rig.maxLandingError;
    worstLate = rig.maxLateLandingError;
    landings = rig.landings;
  }
  state.counters["worst_landing_ms"] = worst * 1000.0;
  state.counters["worst_last_minute_ms"] = worstLate * 1000.0;
  state.counters["worst_beat_rounding_us"] = rounding * 1e6;
  state.counters["frame_ms"] = 1000.0 / 144.0;
  state.counters["landings"] = landings;
  pawbeat::SongConfigAsset::instance.reset();
}
BENCHMARK(BM_WorstLanding144Fps10Minutes)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
