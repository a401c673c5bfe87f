#pragma once
// A run on the real game scene for the run benchmarks: songs arrive at once as silence (the run is measured, not
// the decoder), the ball is kept over its next tile (a perfect player), and a run that ends or dies is set off
// again by the caller outside its timing (`NeedsRestart`, `Restart`).

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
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
#include "game/presentation/AudioManager.h"
#include "game/presentation/SongAudioSource.h"

namespace benchrun {

class SilentSongs final : public pawbeat::SongAudioSource {
 public:
  explicit SilentSongs(int seconds) : seconds_(seconds) {}
  void DownLoadSongByID(int songID, ProgressBack, SuccessBack loadSuccess, FailBack, bool) override {
    loadSuccess(songID, engine::AudioClip::FromSamples(std::vector<int16_t>(static_cast<std::size_t>(seconds_) * 2000),
                                                       1000, 2, "song"));
  }

 private:
  int seconds_;
};

class RunRig {
 public:
  // The game scene on the packaged assets; `songSeconds` is the length of every song's silent clip.
  explicit RunRig(int songSeconds = 600) : songs_(songSeconds) {
    using namespace pawbeat;
    GameReset::ResetAll();
    RegisterComponentTypes();
    engine::Log::SetEcho(std::getenv("RUN_FRAME_ECHO") != nullptr);
    std::error_code ec;
    const std::filesystem::path assets =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
    std::filesystem::create_directories(data_);
    engine::Resources::SetRoot(assets.string());
    engine::PersistentFolder::Override(data_.string());
    AppConstant::Configure(720, 1560, assets.string(), data_.string(), assets.string());
    engine::AudioSystem::Open(engine::AudioOutput::Virtual);
    engine::GameObject* game = engine::Templates::Instantiate("Scene/Game");
    if (!game) return;
    game->SetName("Game");
    GameCommons::OnAwaken();
    SongAudioSource::Install(&songs_);
    PanelLinks::OpenPanel = [this](PanelType type) {
      if (type == PanelType::GamePanel) start_ = true;
      if (type == PanelType::DiedPanel) died_ = true;
      if (type == PanelType::CelebratePanel) over_ = true;
    };
    TrackHooks::OnLanded = [this](int index, double blockTime) {
      // Against the map's own beats and the music's clock when known, so rounding in the game shows.
      const bool exact = index >= 0 && static_cast<std::size_t>(index) < exactBeats.size();
      if (exact) blockTime = exactBeats[static_cast<std::size_t>(index)];
      const double now =
          exact ? AudioManager::Instance()->MusicClipTime() : static_cast<double>(TrackHooks::CurrentSongTime());
      const double error = std::fabs(now - blockTime);
      maxLandingError = std::max(maxLandingError, error);
      if (blockTime >= kLateSeconds) maxLateLandingError = std::max(maxLateLandingError, error);
      ++landings;
    };
    ok_ = true;
  }
  ~RunRig() {
    pawbeat::SongAudioSource::Install(nullptr);
    pawbeat::GameReset::ResetAll();
    engine::AudioSystem::Close();
    engine::PersistentFolder::Reset();
    engine::Preferences::Reset();  // a store left open would write its file into the removed folder again
    std::filesystem::remove_all(data_);
  }
  RunRig(const RunRig&) = delete;
  RunRig& operator=(const RunRig&) = delete;

  bool Ok() const { return ok_; }
  void Ready(int song) {
    song_ = song;
    pawbeat::GameCtrl::Instance()->GameReady(song, 1, {}, false);
  }
  bool Over() const { return over_; }
  bool NeedsRestart() const { return start_ || over_ || died_; }
  // Answers the screens: revive a dead ball, prepare a finished run again, start a prepared one.
  void Restart() {
    using pawbeat::GameState;
    auto* ctrl = pawbeat::GameCtrl::Instance();
    if (died_) {
      died_ = false;
      ctrl->UpdateGameState(GameState::GameRevive);
    }
    if (over_) {
      over_ = false;
      ctrl->GameReady(song_, 1, {}, false);
    }
    if (start_) {
      start_ = false;
      ctrl->UpdateGameState(GameState::GameRunning);
    }
  }
  // One frame of `seconds` with the ball over its next tile.
  void Frame(double seconds) {
    auto* ball = pawbeat::PlayerManager::Instance();
    auto* track = pawbeat::BlockManager::Instance();
    if (ball->player && ball->blockCheckIndex < static_cast<int>(track->blocks.size())) {
      engine::Transform* t = ball->player->playerTrans;
      t->SetLocalPosition({track->GetBlockPos(ball->blockCheckIndex).x, 0.0f, 0.0f});
    }
    pawbeat::GameLoop::Step(seconds);
  }

  static constexpr double kLateSeconds = 540.0;
  std::vector<double> exactBeats;    // each tile's beat as the map meant it, if the benchmark knows
  double maxLandingError = 0.0;      // seconds, on the song clock
  double maxLateLandingError = 0.0;  // the same for beats from kLateSeconds on
  int landings = 0;

 private:
  // One folder per process: two benchmark runs at once (several checkouts) must not clear each other's.
  std::filesystem::path data_ =
      std::filesystem::temp_directory_path() / ("pawbeat-bench-run-" + std::to_string(::getpid()));
  SilentSongs songs_;
  bool ok_ = false;
  bool start_ = false;
  bool over_ = false;
  bool died_ = false;
  int song_ = 0;
};

}  // namespace benchrun
