// Ball portraits for the UI: a stage of cats and cameras drawing into one atlas page, taken down after a frame, or
// a few cats a frame.
#include <gtest/gtest.h>

#include <set>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/AtlasManager.h"
#include "game/core/ComponentTypes.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/GameReset.h"
#include "game/presentation/CatIcons.h"

namespace pawbeat {
namespace {

class CatIconsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameReset::ResetAll();
    RegisterComponentTypes();
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(PAWBEAT_SOURCE_ASSETS);
  }
  void TearDown() override {
    GameReset::ResetAll();
    engine::Resources::SetRoot(previousRoot_);
  }
  std::string previousRoot_;
  engine::LogCapture log_;
};

TEST_F(CatIconsTest, EveryBallGetsItsCellAndTheStageGoesAfterTheFrameThatDrawsIt) {
  const std::vector<CatIconEntry> entries = CatIcons::BallTableEntries();
  ASSERT_EQ(entries.size(), 28u);
  auto atlas = CatIcons::Build("CatIcon", entries, 64, 7);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->Page()->Width(), 7 * 64);
  EXPECT_EQ(atlas->Page()->Height(), 4 * 64);
  EXPECT_TRUE(atlas->Page()->IsRenderTarget());

  std::set<std::pair<float, float>> corners;
  for (int id = 1; id <= 28; ++id) {
    engine::SpritePtr sprite = engine::AtlasManager::Main().LoadSprite("CatIcon", "cat_" + std::to_string(id));
    EXPECT_FALSE(sprite->placeholder) << id;
    EXPECT_EQ(sprite->pixelSize, glm::vec2(64.0f));
    corners.insert({sprite->uv.min.x, sprite->uv.min.y});
  }
  EXPECT_EQ(corners.size(), 28u);

  // One camera per cell, each on its own rectangle of the page, seeing only the stage's layer.
  engine::GameObject* stage = engine::GameObject::Find(CatIcons::kStageName);
  ASSERT_NE(stage, nullptr);
  std::set<std::pair<float, float>> rects;
  for (auto* camera : stage->GetComponentsInChildren<engine::Camera>()) {
    EXPECT_EQ(camera->TargetTexture(), atlas->Page());
    EXPECT_EQ(camera->CullingMask(), 1u << CatIcons::kLayer);
    rects.insert({camera->Rect().x, camera->Rect().y});
  }
  EXPECT_EQ(rects.size(), 28u);
  EXPECT_EQ(stage->GetTransform()->Find("Cat28(Clone)")->GetGameObject()->Layer(), CatIcons::kLayer);

  FrameUpdateManager::RunLateUpdate();
  EXPECT_TRUE(CatIcons::StageUp());  // the frame about to be drawn still needs it
  FrameUpdateManager::RunLateUpdate();
  EXPECT_FALSE(CatIcons::StageUp());
  EXPECT_EQ(engine::GameObject::Find(CatIcons::kStageName), nullptr);
  EXPECT_TRUE(engine::AtlasManager::Main().IsLoaded("CatIcon"));
  EXPECT_TRUE(log_.Errors().empty());
}

// A few cats a frame: each drawn batch gives way to the next, every cell gets its camera once, and the stage goes
// after the frame that drew the last ones.
TEST_F(CatIconsTest, AFewCatsAFrameDrawEveryCellOnceThenTheStageGoes) {
  const std::vector<CatIconEntry> entries = CatIcons::BallTableEntries();
  ASSERT_NE(CatIcons::Build("CatIcon", entries, 64, 7, 3), nullptr);
  std::set<std::pair<float, float>> rects;
  int batches = 0;
  bool lateFirst = true;  // cells staged within a frame's update are drawn after that frame's late update
  while (CatIcons::StageUp()) {
    ASSERT_LT(batches, 20);
    ++batches;
    engine::GameObject* stage = engine::GameObject::Find(CatIcons::kStageName);
    ASSERT_NE(stage, nullptr);
    auto cameras = stage->GetComponentsInChildren<engine::Camera>();
    EXPECT_LE(cameras.size(), 3u);
    for (auto* camera : cameras) EXPECT_TRUE(rects.insert({camera->Rect().x, camera->Rect().y}).second);
    if (lateFirst) FrameUpdateManager::RunLateUpdate();  // the frame about to be drawn still needs them
    lateFirst = false;
    EXPECT_TRUE(CatIcons::StageUp());
    FrameUpdateManager::RunLateUpdate();
  }
  EXPECT_EQ(batches, 10);
  EXPECT_EQ(rects.size(), entries.size());
  EXPECT_FALSE(CatIcons::Drawing());
  EXPECT_TRUE(log_.Errors().empty());
}

}  // namespace
}  // namespace pawbeat
