// One frame of a run on the densest shipped song: the frame loop's update and late steps, tweens, the track's
// per-frame work, animators and particles, no rendering. The ball is kept over its next tile (a perfect player)
// and a finished run is prepared again outside the timing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchSmoke.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PersistentFolder.h"
#include "game/config/SongConfigAsset.h"
#include "game/core/AppConstant.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameLoop.h"
#include "game/core/GameReset.h"
#include "game/core/PanelLinks.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/TrackHooks.h"
#include "game/presentation/SongAudioSource.h"

namespace {

namespace fs = std::filesystem;

// Songs arrive at once as silence: the bench measures the run, not the decoder.
class SilentSongs final : public pawbeat::SongAudioSource {
 public:
  // The success callback runs before this returns, so the caller has its song within the same
  // call. Progress and failure are never reported.
  void DownLoadSongByID(int songID, ProgressBack, SuccessBack loadSuccess, FailBack, bool) override {
    // 600 s of stereo at 1,000 Hz: 1,200,000 zero samples, small in memory because of the low
    // rate.
    loadSuccess(songID, engine::AudioClip::FromSamples(std::vector<int16_t>(600 * 1000 * 2), 1000, 2, "song"));
  }
};

// The hooks only raise flags during a step, and the loop acts on them before the next one. This
// keeps the changes of game state out of both the step that caused them and the measured time.
void BM_RunFrameDensestSong(benchmark::State& state) {
  using namespace pawbeat;
  GameReset::ResetAll();
  RegisterComponentTypes();
  // Setting the variable to anything, even an empty text, turns the log on.
  engine::Log::SetEcho(std::getenv("RUN_FRAME_ECHO") != nullptr);
  std::error_code ec;
  // Found from the program's own location, not the working directory: a binary at
  // build/bench/run_frame reads build/assets.
  const fs::path assets = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
  // The process id keeps two benches running at once out of each other's saved data.
  const fs::path data = fs::temp_directory_path() / ("pawbeat-bench-run-frame-" + std::to_string(::getpid()));
  fs::create_directories(data);
  engine::Resources::SetRoot(assets.string());
  engine::PersistentFolder::Override(data.string());
  AppConstant::Configure(720, 1560, assets.string(), data.string(), assets.string());
  engine::AudioSystem::Open(engine::AudioOutput::Virtual);
  engine::GameObject* game = engine::Templates::Instantiate("Scene/Game");
  if (!game) {
    state.SkipWithError("no scene template");
    return;
  }
  game->SetName("Game");
  GameCommons::OnAwaken();
  SilentSongs songs;
  SongAudioSource::Install(&songs);

  int densest = 0;
  size_t rows = 0;
  // Densest means the most rows in total, not per second. On a tie the first song stays chosen.
  for (const auto& song : *SongConfigAsset::Instance()->songConfigArr) {
    if (song.songConfigArr.size() > rows) {
      rows = song.songConfigArr.size();
      densest = song.songID;
    }
  }
  bool start = false;
  bool over = false;
  bool died = false;
  // Captures the local flags by reference, so it must not be called once this function has
  // returned.
  PanelLinks::OpenPanel = [&](PanelType type) {
    if (type == PanelType::GamePanel) start = true;
    if (type == PanelType::DiedPanel) died = true;
    if (type == PanelType::CelebratePanel) over = true;
  };
  // How far from its beat each landing came, on the song clock.
  double maxLandingError = 0.0;
  TrackHooks::OnLanded = [&](int, float blockTime) {
    maxLandingError =
        std::max(maxLandingError, static_cast<double>(std::fabs(TrackHooks::CurrentSongTime() - blockTime)));
  };
  GameCtrl* ctrl = GameCtrl::Instance();
  PlayerManager* ball = PlayerManager::Instance();
  BlockManager* track = BlockManager::Instance();
  // Only prepares the run. Frames are stepped as they are until GamePanel opens and raises start.
  ctrl->GameReady(densest, 1, {}, false);
  for (auto _ : state) {
    // start is handled last, so that a GamePanel opened by the revive or by GameReady is answered
    // in the same pass. Each flag is cleared before its call; clearing it afterwards would lose a
    // panel opened during that call.
    if (start || over || died) {
      state.PauseTiming();
      if (died) {
        died = false;
        ctrl->UpdateGameState(GameState::GameRevive);
      }
      if (over) {
        over = false;
        ctrl->GameReady(densest, 1, {}, false);
      }
      if (start) {
        start = false;
        ctrl->UpdateGameState(GameState::GameRunning);
      }
      state.ResumeTiming();
    }
    // Past the last tile there is nothing to aim at: with 300 tiles, index 300 leaves the ball
    // where it is. The position is set before the step, so the step already works with it.
    if (ball->player && ball->blockCheckIndex < static_cast<int>(track->blocks.size())) {
      engine::Transform* t = ball->player->playerTrans;
      t->SetLocalPosition({track->GetBlockPos(ball->blockCheckIndex).x, 0.0f, 0.0f});
    }
    // A fixed step, whatever the frame really took, so a slow machine plays the same run as a fast
    // one.
    GameLoop::Step(1.0 / 60.0);
  }
  state.counters["tiles"] = static_cast<double>(track->BlockLength);
  state.counters["song"] = densest;
  // The error is in seconds: 0.004 is reported as 4.
  state.counters["max_landing_ms"] = maxLandingError * 1000.0;
  // The installed source is a local object, so it is taken out before it goes out of scope.
  SongAudioSource::Install(nullptr);
  GameReset::ResetAll();
  engine::AudioSystem::Close();
  engine::PersistentFolder::Reset();
  // Deleted last, after the game is reset and the folder override is lifted.
  fs::remove_all(data);
}
// Unlike DisplayAggregatesOnly, this leaves the single repetitions out of an output file as well.
BENCHMARK(BM_RunFrameDensestSong)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(benchsmoke::Seconds(1.0))
    ->Repetitions(benchsmoke::Count(5))
    ->ReportAggregatesOnly(true);

}  // namespace
