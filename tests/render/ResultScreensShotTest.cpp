// The result and revive screens as a player sees them at the end of a run: the game's scene, the real screens
// opened through the panel manager over the display camera's cat, a few seconds of frames, a screenshot each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/sdk/SdkRuntime.h"
#include "engine/sdk/SdkStandIns.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/config/SongListManager.h"
#include "game/core/AppConstant.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameLoop.h"
#include "game/core/GameReset.h"
#include "game/core/PanelLinks.h"
#include "game/gameplay/PlayerManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/screens/CelebratePanel.h"
#include "game/ui/UIPanelManager.h"
#include "render/RenderTestEnv.h"

namespace {

namespace fs = std::filesystem;
using pawbeat::PanelType;

class ResultScreensShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = rendertest::SharedWindow();
    device_ = rendertest::SharedDevice();
    ASSERT_NE(window_, nullptr) << "no window";
    previousRoot_ = engine::Resources::Root();
    data_ = fs::temp_directory_path() / ("pawbeat-result-shots-" + std::to_string(::getpid()));
    fs::remove_all(data_);
    fs::create_directories(data_);
    pawbeat::GameReset::ResetAll();
    engine::ResetSdkStandIns();
    engine::SdkRuntime::UseManualClock();
    engine::Settings::Reset();
    engine::Settings::Set("ads.appId", "0123456789ABCDEF0123456789ABCDEF");
    for (const char* unit : {"ads.rewardId", "ads.bannerId", "ads.interstitialId"}) engine::Settings::Set(unit, "UNIT");
    pawbeat::RegisterComponentTypes();
    engine::Resources::SetRoot(PAWBEAT_BUILT_ASSETS);
    engine::PersistentFolder::Override(data_.string());
    pawbeat::AppConstant::Configure(720, 1560, PAWBEAT_BUILT_ASSETS, data_.string(), PAWBEAT_BUILT_ASSETS);
    engine::AudioSystem::Open(engine::AudioOutput::Virtual);
    engine::GameObject* game = engine::Templates::Instantiate("Scene/Game");
    ASSERT_NE(game, nullptr);
    game->SetName("Game");
    pawbeat::GameCommons::OnAwaken();
    pawbeat::UIPanelManager::InstallLinks();
  }
  void TearDown() override {
    pawbeat::GameReset::ResetAll();
    engine::ResetSdkStandIns();
    engine::Settings::Reset();
    engine::AudioSystem::Close();
    engine::Resources::SetRoot(previousRoot_);
    engine::PersistentFolder::Reset();
    fs::remove_all(data_);
  }

  static void Frames(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) pawbeat::GameLoop::Step(1.0 / 60.0);
  }
  // The scene, then the screens over it, saved as `name` unless empty; the picture's distinct colours. The menu
  // views only dim what was drawn before them, so a few frames let an earlier picture fade out first.
  size_t Shot(const std::string& name) {
    engine::UiSystem::Layout();
    engine::SceneRenderer scene(*device_);
    engine::UiRenderer ui;
    for (int frame = 0; frame < 8; ++frame) {
      if (frame > 0) window_->SwapBuffers();
      scene.RenderFrame(window_->DrawableSize());
      ui.Render(*device_, window_->DrawableSize());
    }
    if (!name.empty()) EXPECT_TRUE(device_->SaveScreenshot(rendertest::OutputPath(name)));
    glm::ivec2 size;
    std::vector<uint8_t> pixels = device_->ReadBackBuffer(size);
    window_->SwapBuffers();
    return rendertest::DistinctColours(pixels.data(), static_cast<size_t>(size.x) * size.y);
  }

  engine::Window* window_ = nullptr;
  engine::RenderDevice* device_ = nullptr;
  std::string previousRoot_;
  fs::path data_;
};

TEST_F(ResultScreensShotTest, TheResultScreenAfterThreeStarsAndTheReviveScreensOfANormalAndADailyRun) {
  engine::LogCapture log;
  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  if (user->IsNewPlayer()) user->UpdateNewPlayer();
  pawbeat::PlayerManager* run = pawbeat::PlayerManager::Instance();
  const pawbeat::SongList& song = pawbeat::SongListManager::Instance()->ReadData.front();
  run->ToPalyMp3ID = song.id;
  run->PlayingSongName = song.name;
  run->StarCount = 3;
  run->PlayingScore = 1284;
  run->PlayingGoldNum = 36;
  pawbeat::PanelLinks::CallOpenPanel(PanelType::CelebratePanel);
  Frames(3.0f);
  auto* result = dynamic_cast<pawbeat::CelebratePanel*>(
      pawbeat::UIPanelManager::Instance()->GetLogic(PanelType::CelebratePanel)->uiPanel.get());
  ASSERT_NE(result, nullptr);
  result->curValue = 8.0f;  // caught in the middle zone
  Frames(0.02f);
  const size_t resultColours = Shot("result_screen.png");
  EXPECT_GT(resultColours, 2000u);

  // Two stars on a later song: no wheel, the longer song list, the crying cat.
  pawbeat::PanelLinks::CallClosePanel(PanelType::CelebratePanel);
  run->StarCount = 2;
  run->PlayingScore = 655;
  pawbeat::PanelLinks::CallOpenPanel(PanelType::CelebratePanel);
  Frames(2.5f);
  EXPECT_GT(Shot("result_screen_two_stars.png"), 1000u);

  pawbeat::PanelLinks::CallClosePanel(PanelType::CelebratePanel);
  pawbeat::PanelLinks::CallOpenPanel(PanelType::DiedPanel);
  Frames(2.3f);
  const size_t reviveColours = Shot("revive_screen.png");
  EXPECT_GT(reviveColours, 1000u);

  // A daily run's revive: the cat food above the plea, one gone after the first second.
  pawbeat::PanelLinks::CallClosePanel(PanelType::DiedPanel);
  pawbeat::PanelLinks::DailyState = true;
  pawbeat::PanelLinks::CallOpenPanel(PanelType::DiedPanel);
  Frames(1.3f);
  EXPECT_GT(Shot("revive_daily_screen.png"), 1000u);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  std::printf("result screen: %zu colours, revive screen: %zu colours\n", resultColours, reviveColours);
}

}  // namespace
