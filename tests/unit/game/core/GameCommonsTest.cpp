/*
 * Checks the static registry of scene objects, cameras and audio sources that GameCommons fills
 * from the game scene. The fixture builds the real scene template from the source assets, names it
 * and calls OnAwaken, after which the tests read the registry's static members directly. The other
 * tests then drive what works on those members: the aspect factor, the camera states and the move
 * of the scene camera. Because the registry is static, the game is reset on both sides of each
 * test.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/base/Resources.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenManager.h"
#include "game/core/AppConstant.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameReset.h"

namespace {

using pawbeat::AppConstant;
using pawbeat::GameCommons;

// Compares each component with a tolerance of 0.001. Angles are compared as plain numbers, so 340
// and -20 degrees don't match although they are the same turn.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-3f)); }

class GameCommonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pawbeat::GameReset::ResetAll();
    pawbeat::RegisterComponentTypes();
    engine::Resources::SetRoot(PAWBEAT_SOURCE_ASSETS);
    engine::GameObject* game = engine::Templates::Instantiate("Scene/Game");
    // A failed assertion here ends SetUp and gtest skips the test body, so no test reads a
    // registry that was not filled.
    ASSERT_NE(game, nullptr);
    game->SetName("Game");
    GameCommons::OnAwaken();
  }
  void TearDown() override { pawbeat::GameReset::ResetAll(); }
};

TEST_F(GameCommonsTest, FindsEveryRegistryObjectInTheScene) {
  EXPECT_EQ(GameCommons::MainObj->Name(), "Game");
  EXPECT_EQ(GameCommons::ScenesParentTrans()->GetGameObject()->Name(), "Scenes");
  EXPECT_EQ(GameCommons::PlayerTrans()->GetGameObject()->Name(), "Player");
  EXPECT_EQ(GameCommons::DisplayPlayerTrans()->GetGameObject()->Name(), "DisplayPlayer");
  EXPECT_NE(GameCommons::MusicSource, nullptr);
  EXPECT_NE(GameCommons::BGSource, nullptr);
  EXPECT_NE(GameCommons::ShotSource, nullptr);
  EXPECT_NE(GameCommons::MusicSource, GameCommons::ShotSource);
  EXPECT_EQ(GameCommons::playerCameraTrans->Parent(), GameCommons::SceneCameraTrans);
  EXPECT_NE(GameCommons::PlayerCamera, nullptr);
  EXPECT_NE(GameCommons::DisplayCamera, nullptr);
  EXPECT_NE(GameCommons::UICamera, nullptr);
  EXPECT_NE(GameCommons::EffectTrans, nullptr);
  EXPECT_NE(GameCommons::FirstLayer, nullptr);
  EXPECT_NE(GameCommons::SecondLayer, nullptr);
  EXPECT_NE(GameCommons::ThirdLayer, nullptr);
  EXPECT_NE(GameCommons::BlockParent, nullptr);
}

// The factor is the larger of the two width-to-height ratios, screen and 720x1560 reference,
// divided by the smaller, so it doesn't drop below 1. For 1080x1920 that is 0.5625 / 0.46154 =
// 1.21875; for the narrower 1080x2400 it is 0.46154 / 0.45 = 1.02564.
TEST_F(GameCommonsTest, AspectRatioGrowsAwayFromTheReferenceInBothDirections) {
  struct Case {
    int width, height;
    float factor;
  } cases[] = {{720, 1560, 1.0f}, {1080, 1920, 1.21875f}, {1080, 2400, 1.025641f}, {1560, 720, 4.69444f}};
  for (const Case& c : cases) {
    AppConstant::Configure(c.width, c.height, "", "", "");
    // The factor is worked out here from the configured size, so InitParam has to follow each
    // Configure.
    GameCommons::InitParam();
    EXPECT_NEAR(GameCommons::AspectRatio, c.factor, 1e-4f) << c.width << "x" << c.height;
  }
}

TEST_F(GameCommonsTest, CameraStatesChooseAndPlaceTheCameras) {
  struct Case {
    int state;
    bool displayOn;
    glm::vec3 position, euler;
  } cases[] = {
      {0, false, {}, {}},
      {1, true, {0, 2.23f, -5}, {20, 0, 0}},
      {2, false, {}, {}},
      {3, true, {-1.088f, 0.612f, -2.334f}, {8, 25, 0}},  // the revive screen's cat, seen three-quarter
      {4, true, {0, 1.8f, -4.75f}, {14, 0, 0}},
      {5, true, {0, 2.2f, -5.1f}, {16, 0.5f, 0}},
      {6, true, {1.206f, 0.668f, -2.742f}, {8, 340, 0}},  // the daily screen's cat and bowl, three-quarter
  };
  for (const Case& c : cases) {
    // State 0 turns the player camera on and the display camera off, so each case starts from the
    // same point and can't pass on what the previous one left.
    GameCommons::SetCameraState(0);
    GameCommons::SetCameraState(c.state);
    EXPECT_EQ(GameCommons::PlayerCamera->Enabled(), c.state == 0) << c.state;
    EXPECT_EQ(GameCommons::DisplayCamera->Enabled(), c.displayOn) << c.state;
    // With the display camera off its placement doesn't matter, and the table holds only zeros for
    // it.
    if (!c.displayOn) continue;
    engine::Transform* t = GameCommons::DisplayCamera->GetTransform();
    EXPECT_TRUE(Near(t->LocalPosition(), c.position)) << c.state;
    EXPECT_TRUE(Near(t->LocalEulerAngles(), c.euler)) << c.state;
  }
  // Any other state only switches the in-run camera off.
  GameCommons::SetCameraState(4);
  // State 4 has just switched the display camera on and state 9 leaves it so, unlike state 2,
  // which turns both cameras off.
  GameCommons::SetCameraState(9);
  EXPECT_FALSE(GameCommons::PlayerCamera->Enabled());
  EXPECT_TRUE(GameCommons::DisplayCamera->Enabled());
}

TEST_F(GameCommonsTest, SceneCameraPullsBackOverHalfASecondOrJumpsToTheShowcase) {
  int calls = 0;
  auto callBack = engine::Delegate<void()>::FromCallable([&] { ++calls; });
  GameCommons::SetSceneCameraPos(2, callBack);
  EXPECT_TRUE(Near(GameCommons::playerCameraTrans->LocalPosition(), GameCommons::SceneCameraShopPos));

  GameCommons::SetSceneCameraPos(1, callBack);
  auto& tweens = engine::TweenManager::Main();
  tweens.Update(0.25f);
  glm::vec3 halfway = GameCommons::playerCameraTrans->LocalPosition();
  // Only the height is bounded, between the two ends, so the test doesn't depend on the easing
  // curve.
  EXPECT_GT(halfway.y, GameCommons::SceneCameraShopPos.y);
  EXPECT_LT(halfway.y, GameCommons::SceneCameraPos.y);
  // Still zero, which covers two things: the jump above did not call back, and the running move
  // has not called back early.
  EXPECT_EQ(calls, 0);
  // Adds 0.5 s to the 0.25 s already run, well past the end of the move. The updates after the end
  // must not call back a second time.
  for (int i = 0; i < 10; ++i) tweens.Update(0.05f);
  EXPECT_TRUE(Near(GameCommons::playerCameraTrans->LocalPosition(), GameCommons::SceneCameraPos));
  EXPECT_EQ(calls, 1);
  GameCommons::SetSceneCameraPos(2, callBack);
  EXPECT_EQ(calls, 1);
}

}  // namespace
