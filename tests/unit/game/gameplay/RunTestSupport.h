/*
 * Builds a complete small game for each test and steps it by hand. SetUp clears the global state,
 * links the assets into a temporary folder, opens the audio, creates the scene and installs the
 * fixture's own songs and panel handlers; TearDown takes this apart again. A test hands in rows
 * with SetBeatMap before it makes the game ready. Opening the in-game screen then sets a flag,
 * which the next Frame turns into the running state before it steps the loop. RunUntil repeats
 * Frame, and the screens recorded in opened tell how far the run has come.
 */
#pragma once
// Shared set-up of the run tests: the game's scene on the virtual audio clock, the packaged tables and templates
// with the small ball model of the fixtures, songs that load at once as silence of a given length, beat maps
// handed in directly, screens recorded, and a stand-in player who starts the run when the in-game screen opens.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
#include "game/config/RandomOrder.h"
#include "game/config/SongConfigAsset.h"
#include "game/core/AppConstant.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameLoop.h"
#include "game/core/GameReset.h"
#include "game/core/PanelLinks.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/presentation/SongAudioSource.h"
#include "support/TestTempFolder.h"
#include "unit/game/gameplay/TrackTestSupport.h"

namespace pawbeat::testing {

// `count` plain tiles `interval` apart from time 0, at x = 0 unless listed in `offX` (tile index -> x).
inline std::vector<SongConfig> PlainBeats(int count, float interval, std::vector<std::pair<int, float>> offX = {}) {
  // Rows are numbered from 1 but tiles from 0: PlainBeats(10, 0.5f, {{4, 1.5f}}) puts the row with
  // number 5 at time 2.0 and x 1.5. If offX lists an index twice, the last entry wins.
  std::vector<SongConfig> rows;
  for (int i = 0; i < count; ++i) {
    float x = 0.0f;
    for (auto& [index, value] : offX) {
      if (index == i) x = value;
    }
    rows.push_back(Row(i + 1, interval * static_cast<float>(i), "c1", x));
  }
  return rows;
}

// Every song loads at once as silence lasting `seconds`.
class SilentSongs final : public SongAudioSource {
 public:
  // Calls loadSuccess before it returns, so no frames pass while a song loads. Progress and
  // failure are never reported.
  void DownLoadSongByID(int songID, ProgressBack, SuccessBack loadSuccess, FailBack, bool) override {
    const int rate = 1000;
    // The buffer holds both channels: 60 s * 1000 frames * 2 = 120000 samples. The low rate keeps
    // it small.
    auto clip = engine::AudioClip::FromSamples(std::vector<int16_t>(static_cast<size_t>(seconds * rate) * 2), rate, 2,
                                               "song" + std::to_string(songID));
    loadSuccess(songID, clip);
  }
  // Read at each load, so a change affects only songs loaded after it.
  double seconds = 60.0;
};

class RunTest : public ::testing::Test {
 protected:
  static constexpr int kSong = 1001;  // speed 9, scene 1 in the packaged song table
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    // Comes first, so nothing a former test left in the global objects reaches this one.
    GameReset::ResetAll();
    RegisterComponentTypes();
    engine::Log::SetEcho(false);
    namespace fs = std::filesystem;
    folder_ = pawbeat::testsupport::ThisTestsTempFolder("run");
    // Removes what an aborted run may have left, as creating a link over an existing one fails.
    // The links themselves are deleted, not the assets they point to.
    fs::remove_all(folder_);
    const fs::path assets = folder_ / "assets";
    fs::create_directories(assets / "Prefab");
    fs::create_directories(folder_ / "data");
    // Prefab is left out because it has to be a real folder here: its Player entry is swapped for
    // the fixtures' model, which a link to the whole folder would not allow.
    for (const auto& entry : fs::directory_iterator(PAWBEAT_SOURCE_ASSETS)) {
      if (entry.path().filename() != "Prefab")
        fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(fs::path(PAWBEAT_SOURCE_ASSETS) / "Prefab")) {
      if (entry.path().filename() == "Player") continue;
      const fs::path link = assets / "Prefab" / entry.path().filename();
      if (entry.is_directory()) {
        fs::create_directory_symlink(entry.path(), link);
      } else {
        fs::create_symlink(entry.path(), link);
      }
    }
    fs::create_directory_symlink(fs::path(PAWBEAT_TEST_FIXTURES) / "gameplay" / "Player", assets / "Prefab" / "Player");

    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(assets.string());
    engine::PersistentFolder::Override((folder_ / "data").string());
    engine::Preferences::Reset();  // opened afresh in this test's folder
    AppConstant::Configure(720, 1560, assets.string(), (folder_ / "data").string(), assets.string());
    engine::AudioSystem::Open(engine::AudioOutput::Virtual);
    RegisterCatClips();
    engine::GameObject* game = engine::Templates::Instantiate("Scene/Game");
    // A failure here ends SetUp and skips the test body, but TearDown still runs.
    ASSERT_NE(game, nullptr);
    game->SetName("Game");
    GameCommons::OnAwaken();
    // A fixed seed gives each test the same random order on every run.
    RandomOrder::Seed(12345);
    SongConfigAsset::instance = std::make_unique<SongConfigAsset>();
    // Creates the empty list that SetBeatMap appends to; without it there would be nothing to
    // dereference.
    SongConfigAsset::instance->songConfigArr.emplace();
    SongAudioSource::Install(&songs);

    // Holds a pointer to this fixture, so it may be called only while the test object lives.
    PanelLinks::OpenPanel = [this](PanelType type) {
      opened.push_back(type);
      // Only notes that the run should start. Frame does it later, so the state does not change
      // inside the call that opens the screen.
      if (type == PanelType::GamePanel && autoStart) startNextFrame = true;
    };
    PanelLinks::ClosePanel = [](PanelType) {};
  }

  void TearDown() override {
    GameReset::ResetAll();
    // The installed pointer refers to a member of this fixture and has to be gone before that
    // member is destroyed.
    SongAudioSource::Install(nullptr);
    SongConfigAsset::instance.reset();
    engine::AudioSystem::Close();
    engine::Resources::SetRoot(previousRoot_);
    engine::PersistentFolder::Reset();
    engine::Preferences::Reset();
    engine::Log::SetEcho(true);
    std::filesystem::remove_all(folder_);
  }

  static void RegisterCatClips() {
    auto controller = std::make_shared<engine::AnimatorController>();
    for (const char* name : {"Jump", "Turn", "Cat_sad", "Cat_end", "Cat_ruchang", "Idel"}) {
      engine::AnimationClip clip;
      clip.name = name;
      // Two keys make each clip one second long, with the body rising by 0.1.
      clip.tracks.push_back({"body", engine::AnimChannel::Position, {{0.0f, {0, 0, 0}}, {1.0f, {0, 0.1f, 0}}}, {}});
      controller->AddClip(clip);
    }
    engine::AnimatorControllers::Register("RunTestCat", controller);
    engine::MaterialLibrary::Register("RunTestFur", engine::MakeMaterial("Lit", "RunTestFur"));
  }

  void SetBeatMap(int songID, std::vector<SongConfig> rows) {
    // Appends the map and then rebuilds the lookup, so a test can add a further song between two
    // runs.
    SongConfigAsset::instance->songConfigArr->emplace_back(songID, std::move(rows));
    SongConfigAsset::instance->InitSongConfigDic();
  }

  GameCtrl* Ctrl() { return GameCtrl::Instance(); }
  PlayerManager* Ball() { return PlayerManager::Instance(); }

  // One frame; the stand-in player presses start in the frame after the in-game screen opened.
  void Frame(float dt = kFrame) {
    // The flag is cleared before the state changes, so a screen opened by that change can set it
    // again for the next frame.
    if (startNextFrame) {
      startNextFrame = false;
      Ctrl()->UpdateGameState(GameState::GameRunning);
    }
    GameLoop::Step(dt);
  }
  // Frames until `done` holds or `seconds` passed; whether it held.
  template <typename F>
  bool RunUntil(F done, float seconds, float dt = kFrame) {
    // The condition is checked before each frame, so one that already holds costs no frame, and
    // once more after the last.
    for (float t = 0.0f; t < seconds; t += dt) {
      if (done()) return true;
      Frame(dt);
    }
    return done();
  }
  // Tells whether the screen was opened since the list was last cleared; closing a screen does not
  // remove it.
  bool Opened(PanelType type) const { return std::find(opened.begin(), opened.end(), type) != opened.end(); }
  int OpenCount(PanelType type) const { return static_cast<int>(std::count(opened.begin(), opened.end(), type)); }
  bool RunOver() const { return Opened(PanelType::CelebratePanel); }

  SilentSongs songs;
  std::vector<PanelType> opened;
  // Tests that drive the ball step by step turn this off, so that opening the screen does not
  // start the run.
  bool autoStart = true;
  bool startNextFrame = false;
  engine::LogCapture log;

 private:
  std::filesystem::path folder_;
  std::string previousRoot_;
};

}  // namespace pawbeat::testing
