/*
 * Prepares the game for a screenshot test, advances and draws its frames, and reads the pictures
 * back. SetUp borrows the shared window and device, empties the save folder and makes the two
 * renderers; BootGame then sets the global services and wakes the game. Frame steps, draws and
 * swaps, while Shot draws without stepping and hands over to Capture, which reads the back buffer
 * before swapping. TearDown undoes the global state, since the services outlive the fixture.
 */
#include "render/ScreenShotFixture.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Resources.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/sdk/SdkStandIns.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UiRenderer.h"
#include "game/config/RandomOrder.h"
#include "game/core/AppConstant.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameLoop.h"
#include "game/core/GameReset.h"
#include "game/progress/ProgressClock.h"
#include "game/ui/UIPanelManager.h"
#include "render/RenderTestEnv.h"
#include "support/TestTempFolder.h"

namespace rendertest {

namespace fs = std::filesystem;

// Defined here because the header only forward-declares the renderers, and destroying a unique_ptr
// needs the complete type.
ScreenShotTest::ScreenShotTest() = default;
ScreenShotTest::~ScreenShotTest() = default;

void ScreenShotTest::SetUp() {
  window_ = SharedWindow();
  device_ = SharedDevice();
  ASSERT_NE(window_, nullptr) << "no window";
  previousRoot_ = engine::Resources::Root();
  // Named after the suite, in the process's own folder, so two test programs running at once keep their saves apart.
  std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
  std::replace(suite.begin(), suite.end(), '/', '_');  // "Windows/FreeReviveShotTest": one folder, not two
  data_ = pawbeat::testsupport::TestTempPath(suite);
  // Tests of one suite share this folder, so each starts by removing the saves of the one before.
  fs::remove_all(data_);
  fs::create_directories(data_);
  // Whatever a test before left behind goes first, so a test can set what the game wakes with before BootGame.
  pawbeat::GameReset::ResetAll();
  scene_ = std::make_unique<engine::SceneRenderer>(*device_);
  ui_ = std::make_unique<engine::UiRenderer>();
}

void ScreenShotTest::TearDown() {
  // Zero means ResizeWindow was never used, and the window is left alone.
  if (sizeBefore_ != glm::ivec2(0)) ResizeWindow(sizeBefore_);
  sizeBefore_ = glm::ivec2(0);
  ui_.reset();
  scene_.reset();
  pawbeat::GameReset::ResetAll();
  pawbeat::ProgressClock::Reset();
  engine::ResetSdkStandIns();
  engine::Settings::Reset();
  engine::AudioSystem::Close();
  engine::Resources::SetRoot(previousRoot_);
  engine::PersistentFolder::Reset();
  engine::Preferences::Reset();  // a store left open would write its file into the removed folder again
  engine::Screen::Reset();
  if (!data_.empty()) fs::remove_all(data_);
}

engine::GameObject* ScreenShotTest::BootGame(int seed, glm::ivec2 layout) {
  pawbeat::RegisterComponentTypes();
  engine::Resources::SetRoot(PAWBEAT_BUILT_ASSETS);
  engine::PersistentFolder::Override(data_.string());
  engine::Screen::SetSize(window_->DrawableSize());
  // The layout can differ from the drawable size set above: it is the screen the game is told of,
  // not the one it is drawn on.
  pawbeat::AppConstant::Configure(layout.x, layout.y, PAWBEAT_BUILT_ASSETS, data_.string(), PAWBEAT_BUILT_ASSETS "/");
  engine::AudioSystem::Open(engine::AudioOutput::Virtual);
  pawbeat::RandomOrder::Seed(seed);
  engine::GameObject* game = engine::Templates::Instantiate("Scene/Game");
  if (game == nullptr) {
    ADD_FAILURE() << "the template Scene/Game did not load from " << PAWBEAT_BUILT_ASSETS;
    return nullptr;
  }
  game->SetName("Game");
  pawbeat::GameCommons::OnAwaken();
  pawbeat::UIPanelManager::InstallLinks();
  return game;
}

// This resets all settings, so call it before setting any others, and before BootGame.
void ScreenShotTest::UseTestAdverts() {
  engine::ResetSdkStandIns();
  engine::Settings::Reset();
  engine::Settings::Set("ads.appId", "0123456789ABCDEF0123456789ABCDEF");
  for (const char* unit : {"ads.rewardId", "ads.bannerId", "ads.interstitialId"}) engine::Settings::Set(unit, "UNIT");
}

bool ScreenShotTest::ResizeWindow(glm::ivec2 size) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (window == nullptr || window_ == nullptr) return false;
  // Only the first call records the size, so several resizes in one test still lead back to the
  // original.
  if (sizeBefore_ == glm::ivec2(0)) sizeBefore_ = window_->Size();
  SDL_SetWindowPosition(window, 0, 0);
  SDL_SetWindowSize(window, size.x, size.y);
  // Waits at most 50 * 10 ms, about half a second. The events go into a throwaway Input, so the
  // game does not see them.
  for (int i = 0; i < 50 && window_->DrawableSize() != size; ++i) {
    engine::Input scratch;
    window_->PollEvents(scratch);
    SDL_Delay(10);
  }
  return window_->DrawableSize() == size;
}

void ScreenShotTest::Frame() {
  pawbeat::GameLoop::Step(1.0 / 60.0);
  scene_->RenderFrame(window_->DrawableSize());
  ui_->Render(*device_, window_->DrawableSize());
  window_->SwapBuffers();
}

void ScreenShotTest::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

size_t ScreenShotTest::Shot(const std::string& name) {
  // Drawn again because Frame ends with a swap, after which the back buffer is undefined. Game
  // time does not advance.
  scene_->RenderFrame(window_->DrawableSize());
  ui_->Render(*device_, window_->DrawableSize());
  return Capture(name);
}

// Needs a drawn frame that has not been swapped yet. A failed save marks the test as failed but
// still reads the pixels.
size_t ScreenShotTest::Capture(const std::string& name) {
  if (!name.empty()) {
    EXPECT_TRUE(device_->SaveScreenshot(OutputPath(name))) << name;
  }
  pixels_ = device_->ReadBackBuffer(shotSize_);
  window_->SwapBuffers();
  return DistinctColours(pixels_.data(), static_cast<size_t>(shotSize_.x) * shotSize_.y);
}

}  // namespace rendertest
