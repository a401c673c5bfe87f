// The sign-in calendar and the reward ball screen as a player sees them: the game's scene on the packaged assets,
// the home screen of a shipped song behind, the calendar on its fourth day (three days taken, today's cell
// selected with its red dot, the claim and double buttons), then the reward ball at 60 and at 100 percent, and
// the give-up tip.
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
#include "engine/sdk/SdkStandIns.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Settings.h"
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
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/RewardPanel.h"
#include "render/RenderTestEnv.h"

namespace {

namespace fs = std::filesystem;
using pawbeat::PanelType;

class SignRewardShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = rendertest::SharedWindow();
    device_ = rendertest::SharedDevice();
    ASSERT_NE(window_, nullptr) << "no window";
    previousRoot_ = engine::Resources::Root();
    data_ = fs::temp_directory_path() / ("pawbeat-sign-shot-" + std::to_string(::getpid()));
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
    engine::ResetSdkStandIns();
    engine::Settings::Reset();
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

TEST_F(SignRewardShotTest, TheCalendarOnItsFourthDayAndTheRewardBallAtSixtyAndAHundredPercent) {
  pawbeat::GameReset::ResetAll();
  engine::ResetSdkStandIns();
  engine::Settings::Reset();
  engine::Settings::Set("ads.appId", "0123456789ABCDEF0123456789ABCDEF");
  for (const char* unit : {"ads.rewardId", "ads.bannerId", "ads.interstitialId"}) engine::Settings::Set(unit, "UNIT");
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

  // A returning player who signed in on three earlier days.
  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  for (int i = 0; i < 3; ++i) user->UpdateTotalGameNum();
  user->UpdateGold(640);
  for (int day = 1; day <= 3; ++day) {
    pawbeat::ProgressClock::SetNowLocal(2026, 5, day, 9, 0);
    user->UpdateSignTime();
  }
  pawbeat::ProgressClock::SetNowLocal(2026, 5, 4, 9, 0);

  pawbeat::GameCtrl::Instance()->GameReady(1001, 1, {}, false);
  auto* manager = pawbeat::UIPanelManager::Instance();
  for (int i = 0; i < 600 && !manager->IsPanelShown(PanelType::GamePanel); ++i) Frame();
  ASSERT_TRUE(manager->IsPanelShown(PanelType::GamePanel));
  Frames(10);
  manager->OpenPanel(PanelType::SignPanel);
  Frames(20);
  const size_t signColours = Shot("sign_calendar.png");
  manager->ClosePanel(PanelType::SignPanel);

  // Three result screens toward ball 5: 60 percent.
  for (int i = 0; i < 3; ++i) user->UpdateLockPlayer(5);
  manager->OpenPanel(PanelType::RewardPanel);
  Frames(40);
  const size_t reward60 = Shot("reward_ball_60.png");
  manager->ClosePanel(PanelType::RewardPanel);
  for (int i = 0; i < 2; ++i) user->UpdateLockPlayer(5);
  manager->OpenPanel(PanelType::RewardPanel);
  Frames(40);
  const size_t reward100 = Shot("reward_ball_100.png");
  // "No thanks" asks once more: the tip over the sad cat and the give-up button.
  auto* reward = manager->GetView<pawbeat::RewardPanel>(PanelType::RewardPanel);
  ASSERT_NE(reward, nullptr);
  reward->OnHandleNoBtn();
  Frames(30);
  EXPECT_GT(Shot("reward_ball_tip.png"), 1000u);

  std::printf("sign-in calendar: %zu colours, reward ball: %zu at 60%%, %zu at 100%%\n", signColours, reward60,
              reward100);
  EXPECT_GT(signColours, 1000u);
  EXPECT_GT(reward60, 1000u);
  EXPECT_GT(reward100, 1000u);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

}  // namespace
