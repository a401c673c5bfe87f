// The four sceneries as a player sees them: the game's scene template (its in-run camera at (0, 3.3, -6) behind
// the ball), a stretch of track built by the track builder in each scenery, a second of frames, a screenshot.
// The pictures must show the scenery's backdrop colours, lit tiles standing out from it and four different
// places.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "game/config/ColorListManager.h"
#include "game/config/ColorParse.h"
#include "game/config/SceneListManager.h"
#include "game/core/GameCommons.h"
#include "game/core/GameLoop.h"
#include "game/core/GameReset.h"
#include "game/gameplay/BlockManager.h"
#include "render/RenderTestEnv.h"
#include "render/ScreenShotFixture.h"

namespace {

using pawbeat::SongConfig;

SongConfig Row(int id, float time, const char* type, float x = 0.0f, const char* other = "0") {
  SongConfig row;
  row.id = id;
  row.time = time;
  row.pos_x = x;
  row.type = type;
  row.other = other;
  return row;
}

// Every kind of tile within the first three seconds, so all of them stand in place when the run starts.
std::vector<SongConfig> Stretch() {
  return {
      Row(1, 0.0f, "c1"),       Row(2, 0.45f, "c1", -0.8f), Row(3, 0.9f, "c3", 0.6f), Row(4, 1.3f, "d1", 0.0f),
      Row(5, 1.5f, "d3"),       Row(6, 1.8f, "d2"),         Row(7, 2.1f, "c5", 0.9f), Row(8, 2.45f, "c2", -0.5f, "1"),
      Row(9, 2.8f, "c4", 0.4f), Row(10, 3.4f, "c1", -0.6f)};
}

struct Rgb {
  int r, g, b;
};

int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class SceneryShotTest : public rendertest::ScreenShotTest {
 protected:
  // Pixel at a point from the top-left of the back buffer.
  static Rgb At(const std::vector<uint8_t>& pixels, glm::ivec2 size, int x, int y) {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * size.x + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

TEST_F(SceneryShotTest, EachSceneryWithAStretchOfTrack) {
  std::vector<Rgb> middles;
  for (int sceneId = 1; sceneId <= 4; ++sceneId) {
    SCOPED_TRACE("scenery " + std::to_string(sceneId));
    pawbeat::GameReset::ResetAll();
    engine::LogCapture log;
    ASSERT_NE(BootGame(7), nullptr);
    pawbeat::GameCommons::SetCameraState(0);
    auto* track = pawbeat::BlockManager::Instance();
    ASSERT_TRUE(track->LoadBeatMap(0, Stretch(), 10.0f, sceneId));
    // A second of the run standing at the first tile: speed lines flow, props rush past.
    for (int frame = 0; frame < 60; ++frame) {
      pawbeat::GameLoop::Step(1.0 / 60.0);
      track->UpdateScenePos(0.0f, glm::vec3(0.0f));
    }

    engine::SceneRenderer renderer(*device_);
    renderer.RenderFrame(window_->DrawableSize());
    const std::string file = rendertest::OutputPath("scenery_" + std::to_string(sceneId) + ".png");
    ASSERT_TRUE(device_->SaveScreenshot(file));
    glm::ivec2 size;
    std::vector<uint8_t> pixels = device_->ReadBackBuffer(size);
    window_->SwapBuffers();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});

    const size_t colours = rendertest::DistinctColours(pixels.data(), static_cast<size_t>(size.x) * size.y);
    EXPECT_GT(colours, 300u) << "distinct colours";

    // The top of the sky is the backdrop's first colour of the scenery's palette.
    const pawbeat::ColorList* palette = pawbeat::ColorListManager::Instance()->GetColorListByID(
        pawbeat::SceneListManager::Instance()->GetSceneColorId(sceneId));
    ASSERT_NE(palette, nullptr);
    const glm::vec4 top = pawbeat::ParseHtmlColorOrWhite(palette->topColor);
    const Rgb sky = At(pixels, size, size.x / 2, 2);
    EXPECT_LT(Distance(sky, {int(top.r * 255), int(top.g * 255), int(top.b * 255)}), 60)
        << "sky " << sky.r << "," << sky.g << "," << sky.b;

    // The tile the ball stands on stands out from the sky behind the track.
    engine::Camera* camera = pawbeat::GameCommons::PlayerCamera;
    ASSERT_NE(camera, nullptr);
    const glm::vec3 tile = camera->WorldToScreenPoint(track->GetBlockPos(0) + glm::vec3(0.0f, 0.05f, 0.3f));
    const Rgb onTile = At(pixels, size, int(tile.x), size.y - 1 - int(tile.y));
    EXPECT_GT(Distance(onTile, sky), 120) << "tile " << onTile.r << "," << onTile.g << "," << onTile.b;
    middles.push_back(At(pixels, size, size.x / 2, size.y / 3));
    std::printf("scenery %d: %zu colours, sky %d,%d,%d, tile %d,%d,%d, %d items\n", sceneId, colours, sky.r, sky.g,
                sky.b, onTile.r, onTile.g, onTile.b, renderer.Stats().items);
  }
  // Four places, four looks: the sky at a third of the height differs between every two of them.
  for (size_t a = 0; a < middles.size(); ++a) {
    for (size_t b = a + 1; b < middles.size(); ++b) EXPECT_GT(Distance(middles[a], middles[b]), 30) << a << " " << b;
  }
}

}  // namespace
