// The ball store as a player sees it: the game's scene on the packaged assets, the home screen left for the store,
// a player with gold, an owned ball, a received ball not yet looked at (red dots), a video ball part-way; one
// picture as it opens and one after an arrow and a drag turned the next cat.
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
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRenderer.h"
#include "game/config/RandomOrder.h"
#include "game/core/AppConstant.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameLoop.h"
#include "game/core/GameReset.h"
#include "game/gameplay/GameCtrl.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/StorePanel.h"
#include "render/RenderTestEnv.h"

namespace {

namespace fs = std::filesystem;

class StoreShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = rendertest::SharedWindow();
    device_ = rendertest::SharedDevice();
    ASSERT_NE(window_, nullptr) << "no window";
    previousRoot_ = engine::Resources::Root();
    data_ = fs::temp_directory_path() / ("pawbeat-store-shot-" + std::to_string(::getpid()));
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

TEST_F(StoreShotTest, TheStoreWithEverySlotStateAndTheCatLarge) {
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

  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  for (int i = 0; i < 3; ++i) user->UpdateTotalGameNum();
  user->UpdateGold(1250);
  user->UpdatePlayerID(1);   // bought earlier
  user->UpdatePlayerID(3);   // received from the sign-in calendar, not looked at yet
  user->UpdateGainPlayer(3, false);
  user->UpdatePlayerID(5);   // the ball in use
  user->UpdateUnlockPlayerList(6);  // one video of three

  pawbeat::GameCtrl::Instance()->GameReady(1001, 1, {}, false);
  auto* manager = pawbeat::UIPanelManager::Instance();
  for (int i = 0; i < 600 && !manager->IsPanelShown(pawbeat::PanelType::GamePanel); ++i) Frame();
  ASSERT_TRUE(manager->IsPanelShown(pawbeat::PanelType::GamePanel));
  manager->ClosePanel(pawbeat::PanelType::GamePanel);
  manager->OpenPanel(pawbeat::PanelType::StorePanel);
  ASSERT_TRUE(manager->IsPanelShown(pawbeat::PanelType::StorePanel));
  for (int i = 0; i < 40; ++i) Frame();  // the portraits draw with a frame, the cat settles into its idle
  const std::size_t openColours = Shot("store.png");

  auto* view = manager->GetView<pawbeat::StorePanel>(pawbeat::PanelType::StorePanel);
  ASSERT_NE(view, nullptr);
  view->OnHandleRightBtn();
  engine::PointerEventData drag;
  drag.position = {0.4f * window_->DrawableSize().x, 0.7f * window_->DrawableSize().y};
  view->OnHandleBeginDrag(drag);
  drag.position.x += 0.25f * window_->DrawableSize().x;  // a quarter of the width: a quarter turn
  view->OnHandleDrag(drag);
  for (int i = 0; i < 20; ++i) Frame();
  const std::size_t turnedColours = Shot("store_turned.png");

  std::printf("store: %zu colours on opening, %zu after the arrow and the drag\n", openColours, turnedColours);
  EXPECT_GT(openColours, 300u);
  EXPECT_GT(turnedColours, 300u);
  for (const std::string& line : log.Errors()) {
    EXPECT_EQ(line.find("Sprite not found"), std::string::npos) << line;
  }
}

}  // namespace
