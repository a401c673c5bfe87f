// How the run reads on screen, measured from the pixels of the window as the window runner draws it (letterboxed)
// at a phone's 720x1560, a 1920x1080 monitor and a small 800x600 window:
// - on the road lit by a perfect streak, every tile of each scenery's three palette rows has a WCAG contrast of at
//   least 4.5:1 against the road around it;
// - a tile the cat leaves fades cleanly: over a glow-on stretch of perfect landings no frame shows a dark
//   tile-shaped hole where a left tile was (the road kept from drawing by the fading tile), while the same
//   stretch drawn in the old order, the road after the tiles, does show them.
// About 15 s under llvmpipe for the three windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "game/config/SceneListManager.h"
#include "game/core/GameCommons.h"
#include "game/core/GameLoop.h"
#include "game/core/GameReset.h"
#include "game/gameplay/BlockBase.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/BlockScene.h"
#include "game/presentation/TrackMaterials.h"
#include "render/RenderTestEnv.h"
#include "render/ScreenShotFixture.h"

namespace {

using pawbeat::SongConfig;

constexpr glm::vec4 kBar{0.078f, 0.059f, 0.165f, 1.0f};
constexpr float kStep = 0.45f;  // seconds between tiles
constexpr float kSpeed = 10.0f;
constexpr int kTiles = 8;
constexpr float kTileX = -0.6f;

// Short plain tiles left of the middle, all within the first three seconds so they stand in place; the road right
// of them is free, so a tile never hides the road it is measured against (a tile's top hides road behind it).
std::vector<SongConfig> Stretch() {
  std::vector<SongConfig> rows;
  for (int i = 0; i < kTiles; ++i) {
    SongConfig row;
    row.id = i + 1;
    row.time = kStep * static_cast<float>(i);
    row.pos_x = kTileX;
    row.type = "c1";
    row.other = "0";
    rows.push_back(row);
  }
  return rows;
}

float Channel(uint8_t v) {
  const float c = static_cast<float>(v) / 255.0f;
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// WCAG relative luminance of an sRGB pixel.
float Luminance(const uint8_t* p) {
  return 0.2126f * Channel(p[0]) + 0.7152f * Channel(p[1]) + 0.0722f * Channel(p[2]);
}

float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

class RunLookShotTest : public rendertest::ScreenShotTest, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenShotTest::SetUp());
    ASSERT_TRUE(ResizeWindow(GetParam())) << "the display did not give the window its size";
    game_ = engine::LetterboxRect(window_->DrawableSize());
  }
  std::string SizeName() const { return std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y); }

  // The game in scenery `sceneId` with the stretch built and the road lit, the camera behind the first tile.
  pawbeat::BlockManager* Track(int sceneId) {
    pawbeat::GameReset::ResetAll();
    if (BootGame(7, game_.size) == nullptr) return nullptr;
    engine::Screen::SetSize(game_.size);
    pawbeat::GameCommons::SetCameraState(0);
    auto* track = pawbeat::BlockManager::Instance();
    if (!track->LoadBeatMap(0, Stretch(), kSpeed, sceneId) || track->curBlockScene == nullptr) return nullptr;
    track->curBlockScene->ScenePerfectX5(true);
    return track;
  }
  void Step(pawbeat::BlockManager* track) {
    pawbeat::GameLoop::Step(1.0 / 60.0);
    track->UpdateScenePos(0.0f, glm::vec3(0.0f));
  }
  // Draws the scene letterboxed and keeps the back buffer (top row first).
  void Draw() {
    scene_->RenderFrame(window_->DrawableSize(), game_, kBar);
    pixels_ = device_->ReadBackBuffer(shotSize_);
  }
  void Save(const std::string& name) { EXPECT_TRUE(device_->SaveScreenshot(rendertest::OutputPath(name))); }

  // Median luminance of the 7 x 7 pixels around a world point, or -1 when it is off the game's rectangle.
  float PatchLuminance(const glm::vec3& world) const {
    const glm::vec3 screen = pawbeat::GameCommons::PlayerCamera->WorldToScreenPoint(world);
    const int cx = game_.origin.x + static_cast<int>(screen.x);
    const int cy = shotSize_.y - 1 - (game_.origin.y + static_cast<int>(screen.y));
    std::vector<float> values;
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        const int x = cx + dx, y = cy + dy;
        if (x < 0 || y < 0 || x >= shotSize_.x || y >= shotSize_.y) return -1.0f;
        values.push_back(Luminance(&pixels_[(static_cast<size_t>(y) * shotSize_.x + x) * 4]));
      }
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  }
  // The top of tile `index`, beside its centre marker.
  float TileLuminance(pawbeat::BlockManager* track, int index) const {
    return PatchLuminance(track->GetBlockPos(index) + glm::vec3(0.4f, 0.12f, 0.0f));
  }
  // The lit road beside tile `index`, between the tile and the lines along the road's edge.
  float RoadLuminance(pawbeat::BlockManager* track, int index) const {
    return PatchLuminance({1.2f, -0.2f, track->GetBlockPos(index).z});
  }

  // Perfect landings one after another on the first `hits` tiles, 60 steps a second, every third one drawn (five
  // pictures over a tile's fade); counts the pictures where a left tile is darker than the lit road beside it.
  int HoleFrames(pawbeat::BlockManager* track, int hits, std::vector<float>& worst, int& pictures) {
    int holes = 0;
    for (int hit = 1; hit <= hits; ++hit) {
      track->blocks[hit]->HitBlock(track->GetBlockPos(hit));
      for (int frame = 0; frame < static_cast<int>(kStep * 60.0f); ++frame) {
        Step(track);
        if (frame % 3 != 0) continue;
        Draw();
        ++pictures;
        bool hole = false;
        for (int left = 1; left <= hit; ++left) {
          const float road = RoadLuminance(track, left);
          const float tile = TileLuminance(track, left);
          if (road <= 0.0f || tile < 0.0f) continue;
          worst[left] = std::min(worst[left], tile / road);
          // Where the road was kept from drawing, the dark base under it shows: about a third of its luminance.
          if (tile < 0.5f * road) hole = true;
        }
        if (hole) ++holes;
        window_->SwapBuffers();
      }
    }
    return holes;
  }

  engine::ScreenRect game_;
};

TEST_P(RunLookShotTest, TilesReadAgainstTheLitRoadInEverySceneryAndPaletteRow) {
  engine::LogCapture log;
  for (int sceneId = 1; sceneId <= 4; ++sceneId) {
    SCOPED_TRACE("scenery " + std::to_string(sceneId));
    auto* track = Track(sceneId);
    ASSERT_NE(track, nullptr);
    const int firstRow = pawbeat::SceneListManager::Instance()->GetSceneColorId(sceneId);
    for (int row = firstRow; row < firstRow + 3; ++row) {
      pawbeat::BlockBase::ChangeBlockColor(row);
      for (int frame = 0; frame < 20; ++frame) Step(track);
      Draw();
      if (row == firstRow) Save("run_lit_road_" + std::to_string(sceneId) + "_" + SizeName() + ".png");
      float least = 100.0f;
      for (int tile = 1; tile < kTiles - 2; ++tile) {
        const float road = RoadLuminance(track, tile);
        const float onTile = TileLuminance(track, tile);
        ASSERT_GE(road, 0.0f) << "road beyond tile " << tile << " is off the picture";
        ASSERT_GE(onTile, 0.0f) << "tile " << tile << " is off the picture";
        least = std::min(least, Contrast(onTile, road));
      }
      std::printf("%s scenery %d row %d: least tile-to-lit-road contrast %.2f:1\n", SizeName().c_str(), sceneId, row,
                  least);
      EXPECT_GE(least, 4.5f) << "row " << row;
      window_->SwapBuffers();
    }
  }
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_P(RunLookShotTest, ATileTheCatLeavesFadesWithoutADarkHole) {
  engine::LogCapture log;
  for (int sceneId = 1; sceneId <= 4; ++sceneId) {
    SCOPED_TRACE("scenery " + std::to_string(sceneId));
    auto* track = Track(sceneId);
    ASSERT_NE(track, nullptr);
    for (int frame = 0; frame < 20; ++frame) Step(track);
    std::vector<float> worst(kTiles, 100.0f);
    int pictures = 0;
    const int holes = HoleFrames(track, kTiles - 3, worst, pictures);
    Draw();
    Save("run_faded_tiles_" + std::to_string(sceneId) + "_" + SizeName() + ".png");
    std::printf("%s scenery %d: %d hole frames of %d; darkest left tile %.2f of the road\n", SizeName().c_str(),
                sceneId, holes, pictures, *std::min_element(worst.begin() + 1, worst.end() - 2));
    EXPECT_EQ(holes, 0);
  }
  // The detector sees the old fault: the lit road drawn after the tiles, as it was, leaves holes.
  auto* track = Track(1);
  ASSERT_NE(track, nullptr);
  track->curBlockScene->roadMat->SetRenderQueue(3000);
  for (int frame = 0; frame < 20; ++frame) Step(track);
  std::vector<float> worst(kTiles, 100.0f);
  int pictures = 0;
  const int oldHoles = HoleFrames(track, 2, worst, pictures);
  std::printf("%s scenery 1, road drawn after the tiles: %d hole frames of %d\n", SizeName().c_str(), oldHoles,
              pictures);
  EXPECT_GT(oldHoles, 0);
  // The landings tell the in-run screen, which this test does not open.
  std::vector<std::string> errors = log.Errors();
  std::erase(errors, "the message name is not existOnHandleHit");
  EXPECT_EQ(errors, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Windows, RunLookShotTest,
                         ::testing::Values(glm::ivec2{720, 1560}, glm::ivec2{1920, 1080}, glm::ivec2{800, 600}),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
