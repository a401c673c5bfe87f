// The daily challenge as a player sees it, over the home screen of a returning player: twelve cat food (the bar
// past two chests, their masks, the bubble, the bowl with two portions beside the cat), then a full bar with the
// claim button under the happy cat, and the prize of the last chest on a level whose prize is a ball.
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
#include "engine/ui/Button.h"
#include "engine/ui/UiRenderer.h"
#include "game/config/RandomOrder.h"
#include "game/core/AppConstant.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameLoop.h"
#include "game/core/GameReset.h"
#include "game/gameplay/GameCtrl.h"
#include "game/progress/ProgressClock.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/UIPanelManager.h"
#include "render/RenderTestEnv.h"

namespace {

namespace fs = std::filesystem;

class DailyPanelShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = rendertest::SharedWindow();
    device_ = rendertest::SharedDevice();
    ASSERT_NE(window_, nullptr) << "no window";
    previousRoot_ = engine::Resources::Root();
    data_ = fs::temp_directory_path() / ("pawbeat-daily-shot-" + std::to_string(::getpid()));
    fs::remove_all(data_);
    fs::create_directories(data_);
    scene_ = std::make_unique<engine::SceneRenderer>(*device_);
    ui_ = std::make_unique<engine::UiRenderer>();
  }
  void TearDown() override {
    ui_.reset();
    scene_.reset();
    pawbeat::GameReset::ResetAll();
    pawbeat::ProgressClock::Reset();
    engine::AudioSystem::Close();
    engine::Resources::SetRoot(previousRoot_);
    engine::PersistentFolder::Reset();
    engine::Screen::Reset();
    fs::remove_all(data_);
  }

  void Frame() {
    pawbeat::GameLoop::Step(1.0 / 60.0);
    scene_->RenderFrame(window_->DrawableSize());
    ui_->Render(*device_, window_->DrawableSize());
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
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

TEST_F(DailyPanelShotTest, TwelveCatFoodThenTheLastChestsBall) {
  pawbeat::GameReset::ResetAll();
  pawbeat::RegisterComponentTypes();
  engine::Resources::SetRoot(PAWBEAT_BUILT_ASSETS);
  engine::PersistentFolder::Override(data_.string());
  engine::Screen::SetSize(window_->DrawableSize());
  pawbeat::AppConstant::Configure(720, 1560, PAWBEAT_BUILT_ASSETS, data_.string(), PAWBEAT_BUILT_ASSETS "/");
  engine::AudioSystem::Open(engine::AudioOutput::Virtual);
  pawbeat::RandomOrder::Seed(3);
  pawbeat::ProgressClock::SetNowLocal(2026, 12, 23, 16, 42, 5);
  engine::LogCapture log;
  engine::GameObject* game = engine::Templates::Instantiate("Scene/Game");
  ASSERT_NE(game, nullptr);
  game->SetName("Game");
  pawbeat::GameCommons::OnAwaken();
  pawbeat::UIPanelManager::InstallLinks();

  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  for (int i = 0; i < 3; ++i) user->UpdateTotalGameNum();
  user->UpdateGold(1250);
  user->UpdateDailyTime();
  user->UpdateCakeNum(12);

  pawbeat::GameCtrl::Instance()->GameReady(1001, 1, {}, false);
  auto* manager = pawbeat::UIPanelManager::Instance();
  for (int i = 0; i < 600 && !manager->IsPanelShown(pawbeat::PanelType::GamePanel); ++i) Frame();
  ASSERT_TRUE(manager->IsPanelShown(pawbeat::PanelType::GamePanel));
  Frames(10);
  manager->OpenPanel(pawbeat::PanelType::DailyPanel);
  ASSERT_TRUE(manager->IsPanelShown(pawbeat::PanelType::DailyPanel));
  Frames(200);  // the bar fills, the coins of two chests fly and land
  const std::size_t dailyColours = Shot("daily_screen.png");
  manager->ClosePanel(pawbeat::PanelType::DailyPanel);

  // Level 3, whose last chest gives ball 14.
  for (int level = 1; level < 3; ++level) {
    user->UpdateDailyData(2, 2);
    user->UpdateDailyTime();
  }
  user->UpdateCakeNum(20);
  manager->OpenPanel(pawbeat::PanelType::DailyPanel);
  Frames(150);
  const std::size_t claimColours = Shot("daily_claim.png");
  pawbeat::PanelContainer* widgets = manager->GetLogic(pawbeat::PanelType::DailyPanel)->uiPanel->panelContainer;
  ASSERT_TRUE(widgets->Get<engine::Button>("ClaimBtn")->Press());
  Frames(40);
  const std::size_t rewardColours = Shot("daily_reward.png");

  std::printf("daily: %zu colours on the screen, %zu with the claim button, %zu on the prize\n", dailyColours,
              claimColours, rewardColours);
  EXPECT_GT(dailyColours, 300u);
  EXPECT_GT(claimColours, 300u);
  EXPECT_GT(rewardColours, 300u);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

}  // namespace
