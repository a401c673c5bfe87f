// The home screen and the run's heads-up display as a player sees them: the game's scene on the packaged assets,
// a shipped song made ready, the screen opened by the run, a picture before the touch and one a little into the
// run with hit feedback, a star and an extra life showing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/ui/UiRenderer.h"
#include "game/config/RandomOrder.h"
#include "game/core/AppConstant.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameLoop.h"
#include "game/core/GameReset.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/screens/GamePanel.h"
#include "game/ui/UIPanelManager.h"
#include "render/RenderTestEnv.h"

namespace {

namespace fs = std::filesystem;
using pawbeat::GameState;

class GamePanelShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = rendertest::SharedWindow();
    device_ = rendertest::SharedDevice();
    ASSERT_NE(window_, nullptr) << "no window";
    previousRoot_ = engine::Resources::Root();
    data_ = fs::temp_directory_path() / ("pawbeat-home-shot-" + std::to_string(::getpid()));
    fs::remove_all(data_);
    fs::create_directories(data_);
    scene_ = std::make_unique<engine::SceneRenderer>(*device_);
    ui_ = std::make_unique<engine::UiRenderer>();
  }
  void TearDown() override {
    ui_.reset();
    scene_.reset();
    pawbeat::GameReset::ResetAll();
    engine::AudioSystem::Close();
    engine::Resources::SetRoot(previousRoot_);
    engine::PersistentFolder::Reset();
    engine::Screen::Reset();
    fs::remove_all(data_);
  }

  // One frame as the window runs it: the step, then both renderers (the portraits of the carousel are drawn by
  // a rendered frame).
  void Frame() {
    pawbeat::GameLoop::Step(1.0 / 60.0);
    scene_->RenderFrame(window_->DrawableSize());
    ui_->Render(*device_, window_->DrawableSize());
  }
  size_t Shot(const std::string& name) {
    scene_->RenderFrame(window_->DrawableSize());
    ui_->Render(*device_, window_->DrawableSize());
    EXPECT_TRUE(device_->SaveScreenshot(rendertest::OutputPath(name)));
    glm::ivec2 size;
    std::vector<uint8_t> pixels = device_->ReadBackBuffer(size);
    window_->SwapBuffers();
    return rendertest::DistinctColours(pixels.data(), static_cast<size_t>(size.x) * size.y);
  }

  engine::Window* window_ = nullptr;
  engine::RenderDevice* device_ = nullptr;
  std::unique_ptr<engine::SceneRenderer> scene_;
  std::unique_ptr<engine::UiRenderer> ui_;
  std::string previousRoot_;
  fs::path data_;
};

TEST_F(GamePanelShotTest, HomeBeforeTheRunAndTheHeadsUpDisplayDuringIt) {
  pawbeat::GameReset::ResetAll();
  pawbeat::RegisterComponentTypes();
  engine::Resources::SetRoot(PAWBEAT_BUILT_ASSETS);
  engine::PersistentFolder::Override(data_.string());
  engine::Screen::SetSize(window_->DrawableSize());
  pawbeat::AppConstant::Configure(720, 1560, PAWBEAT_BUILT_ASSETS, data_.string(), PAWBEAT_BUILT_ASSETS "/");
  engine::AudioSystem::Open(engine::AudioOutput::Virtual);
  pawbeat::RandomOrder::Seed(3);
  engine::LogCapture log;
  engine::GameObject* game = engine::Templates::Instantiate("Scene/Game");
  ASSERT_NE(game, nullptr);
  game->SetName("Game");
  pawbeat::GameCommons::OnAwaken();
  pawbeat::UIPanelManager::InstallLinks();

  // A returning player with some progress, so every part of the screen is in play.
  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  for (int i = 0; i < 3; ++i) user->UpdateTotalGameNum();
  for (int i = 0; i < 7; ++i) user->UpdateLevelID();
  user->UpdateGold(1250);

  pawbeat::GameCtrl::Instance()->GameReady(1001, 1, {}, false);
  auto* manager = pawbeat::UIPanelManager::Instance();
  for (int i = 0; i < 600 && !manager->IsPanelShown(pawbeat::PanelType::GamePanel); ++i) Frame();
  ASSERT_TRUE(manager->IsPanelShown(pawbeat::PanelType::GamePanel));
  for (int i = 0; i < 30; ++i) Frame();  // the portraits draw with a frame, the hand sweeps
  const std::size_t homeColours = Shot("home_prerun.png");

  auto* view = dynamic_cast<pawbeat::GamePanel*>(manager->GetLogic(pawbeat::PanelType::GamePanel)->uiPanel.get());
  ASSERT_NE(view, nullptr);
  view->OnHandleStart();
  pawbeat::PlayerManager* ball = pawbeat::PlayerManager::Instance();
  ball->FlyCount = 1;
  view->SetFlyCount();
  for (int i = 0; i < 50; ++i) Frame();
  // A short song from here on: the run passes its first star within the next frames, as a longer run would.
  ball->curMP3Length = ball->PlayingTime / 0.33f;
  for (int i = 0; i < 45; ++i) Frame();
  pawbeat::MessageManager::BroadMessage(pawbeat::MessageNames::OnHandleHit, 12);
  for (int i = 0; i < 4; ++i) Frame();
  const std::size_t runColours = Shot("home_run.png");

  std::printf("home: %zu colours before the run, %zu during it\n", homeColours, runColours);
  EXPECT_GT(homeColours, 300u);
  EXPECT_GT(runColours, 300u);
  for (const std::string& line : log.Errors()) {
    EXPECT_EQ(line.find("Sprite not found"), std::string::npos) << line;
  }
}

}  // namespace
