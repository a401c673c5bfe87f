// The drawn rewarded video in a real window: its picture reaches the back buffer above the game's frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/SdkRuntime.h"
#include "engine/sdk/SdkStandIns.h"
#include "engine/sdk/UiAdOverlay.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UiSystem.h"
#include "render/RenderTestEnv.h"

namespace {

using namespace engine;

TEST(AdOverlayRenderTest, RewardedVideoDrawsOverTheFrame) {
  Window* window = rendertest::SharedWindow();
  RenderDevice* device = rendertest::SharedDevice();
  ASSERT_NE(window, nullptr) << "no window";
  Scene::ResetActive();
  Resources::SetRoot(PAWBEAT_BUILT_ASSETS);  // the packaged fonts
  Screen::SetSize(window->DrawableSize());
  ResetSdkStandIns();
  Settings::Reset();
  // With the manual clock, the waits for initialising, loading and showing are stepped by Advance
  // and take no real time.
  SdkRuntime::UseManualClock();
  {
    auto overlay = std::make_shared<UiAdOverlay>();
    AdMediation& sdk = AdMediation::Instance();
    sdk.SetOverlay(overlay);
    sdk.Initialize("0123456789ABCDEF0123456789ABCDEF");
    SdkRuntime::Advance(0.5);
    sdk.LoadRewarded("R", {});
    sdk.LoadBanner("B", "", {});
    SdkRuntime::Advance(1.0);
    sdk.ShowBanner("B", "");
    sdk.ShowRewarded("R", "");
    SdkRuntime::Advance(2.0);
    overlay->Update();
    // The overlay is updated first, so the layout already includes what it shows.
    UiSystem::Layout();

    SceneRenderer scene(*device);
    UiRenderer ui;
    scene.RenderFrame(window->DrawableSize());
    // The interface is drawn after the scene, which puts the video above the frame.
    ui.Render(*device, window->DrawableSize());
    ASSERT_TRUE(device->SaveScreenshot(rendertest::OutputPath("ad_overlay_rewarded.png")));
    glm::ivec2 size{0};
    // The pixels are read before SwapBuffers, since the back buffer's content is undefined
    // afterwards.
    std::vector<uint8_t> pixels = device->ReadBackBuffer(size);
    window->SwapBuffers();

    // Inside the video's picture, clear of its title: the video's blue. Rows come from the top.
    const float unit = size.y / 780.0f;
    // Here y counts up from the bottom while rows run from the top. At a height of 780, unit is 1
    // and the video sample at y = 240 reads row 539.
    auto pixel = [&](float x, float y) {
      const size_t row = static_cast<size_t>(size.y - 1 - static_cast<int>(y));
      const uint8_t* p = &pixels[(row * size.x + static_cast<size_t>(x)) * 4];
      return glm::ivec3(p[0], p[1], p[2]);
    };
    const glm::ivec3 video = pixel(size.x * 0.5f - 140 * unit, size.y * 0.5f - 150 * unit);
    EXPECT_NEAR(video.r, 46, 3);
    EXPECT_NEAR(video.g, 140, 3);
    EXPECT_NEAR(video.b, 217, 3);
    const glm::ivec3 backdrop = pixel(4 * unit, size.y * 0.5f);
    // The sample near the left edge must be dark, averaging below 30 per channel.
    EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 3 * 30);
  }
  ResetSdkStandIns();
  Settings::Reset();
  Scene::ResetActive();
}

}  // namespace
