// The settings, rating and out-of-gold dialogs over the home screen, as a player sees them: settings with the
// sound switched off, the rating view, the feedback form with one reason picked, and the out-of-gold offer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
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
#include "engine/sdk/SdkRuntime.h"
#include "engine/sdk/SdkStandIns.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/config/RandomOrder.h"
#include "game/core/AppConstant.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameLoop.h"
#include "game/core/GameReset.h"
#include "game/gameplay/GameCtrl.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/GradePanel.h"
#include "game/ui/screens/LackGoldPanel.h"
#include "render/RenderTestEnv.h"

namespace {

namespace fs = std::filesystem;
using pawbeat::PanelType;

class DialogsShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = rendertest::SharedWindow();
    device_ = rendertest::SharedDevice();
    ASSERT_NE(window_, nullptr) << "no window";
    previousRoot_ = engine::Resources::Root();
    data_ = fs::temp_directory_path() / ("pawbeat-dialog-shots-" + std::to_string(::getpid()));
    fs::remove_all(data_);
    fs::create_directories(data_);
    scene_ = std::make_unique<engine::SceneRenderer>(*device_);
    ui_ = std::make_unique<engine::UiRenderer>();
  }
  void TearDown() override {
    ui_.reset();
    scene_.reset();
    pawbeat::GameReset::ResetAll();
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
    for (int i = 0; i < count; ++i) {
      Frame();
      window_->SwapBuffers();
    }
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
  static bool Press(PanelType type, const std::string& name) {
    pawbeat::BaseLogic* logic = pawbeat::UIPanelManager::Instance()->GetLogic(type);
    auto* button = logic && logic->uiPanel ? logic->uiPanel->panelContainer->Get<engine::Button>(name) : nullptr;
    return button && button->Press();
  }

  engine::Window* window_ = nullptr;
  engine::RenderDevice* device_ = nullptr;
  std::unique_ptr<engine::SceneRenderer> scene_;
  std::unique_ptr<engine::UiRenderer> ui_;
  std::string previousRoot_;
  fs::path data_;
};

TEST_F(DialogsShotTest, SettingsRatingFeedbackAndOutOfGoldOverTheHomeScreen) {
  pawbeat::GameReset::ResetAll();
  engine::ResetSdkStandIns();
  engine::SdkRuntime::UseManualClock();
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
  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  for (int i = 0; i < 3; ++i) user->UpdateTotalGameNum();
  user->UpdateGold(230);

  pawbeat::GameCtrl::Instance()->GameReady(1001, 1, {}, false);
  auto* manager = pawbeat::UIPanelManager::Instance();
  for (int i = 0; i < 600 && !manager->IsPanelShown(PanelType::GamePanel); ++i) Frame();
  ASSERT_TRUE(manager->IsPanelShown(PanelType::GamePanel));
  Frames(20);

  manager->OpenPanel(PanelType::SettingPanel);
  ASSERT_TRUE(Press(PanelType::SettingPanel, "SoundBtn"));  // sound off, vibration on
  Frames(4);
  const size_t settings = Shot("dialog_settings.png");
  manager->ClosePanel(PanelType::SettingPanel);

  manager->OpenPanel(PanelType::GradePanel);
  Frames(4);
  const size_t rating = Shot("dialog_rating.png");
  ASSERT_TRUE(Press(PanelType::GradePanel, "FourBtn"));
  auto* grade = manager->GetView<pawbeat::GradePanel>(PanelType::GradePanel);
  ASSERT_NE(grade, nullptr);
  ASSERT_GT(grade->itemArr.size(), 2u);
  ASSERT_TRUE(grade->itemArr[1]->seasonBtn->Press());
  Frames(4);
  const size_t feedback = Shot("dialog_feedback.png");
  manager->ClosePanel(PanelType::GradePanel);

  manager->OpenPanel(PanelType::LackGoldPanel);
  Frames(4);
  const size_t lackGold = Shot("dialog_lack_gold.png");
  // The video's reward: six coins on their way from the middle of the screen to the counter.
  auto* offer = manager->GetView<pawbeat::LackGoldPanel>(PanelType::LackGoldPanel);
  ASSERT_NE(offer, nullptr);
  offer->OnHandleReward();
  Frames(36);
  EXPECT_GT(Shot("dialog_lack_gold_reward.png"), 300u);
  Frames(30);
  EXPECT_FALSE(manager->IsPanelShown(PanelType::LackGoldPanel));
  EXPECT_EQ(user->GoldNum(), 230 + pawbeat::LackGoldPanel::kRewardGold);

  std::printf("dialogs: settings %zu, rating %zu, feedback %zu, out of gold %zu colours\n", settings, rating,
              feedback, lackGold);
  for (size_t colours : {settings, rating, feedback, lackGold}) EXPECT_GT(colours, 300u);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

}  // namespace
