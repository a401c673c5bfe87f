// Convenience tweens of transforms: world and local values, single axes, turns, scale, shake, kill by transform.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"

namespace engine {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class TransformTweens : public ::testing::Test {
 protected:
  void SetUp() override {
    // The active scene is shared by all tests, so it is cleared before the objects are made and
    // again in TearDown.
    Scene::ResetActive();
    parent = GameObject::Create("Game")->GetTransform();
    // The parent's offset of 10 on x keeps world and local values apart, so a tween that mixes up
    // the two spaces fails.
    parent->SetLocalPosition({10.0f, 0.0f, 0.0f});
    ball = GameObject::Create("Player", parent)->GetTransform();
    ball->SetLocalPosition({1.0f, 2.0f, 3.0f});
  }
  void TearDown() override {
    // The tweens go before the scene, so that none is left holding a transform of a scene that has
    // been reset. Reset drops them without running callbacks.
    tweens.Reset();
    Scene::ResetActive();
  }

  TweenManager tweens;
  Transform* parent = nullptr;
  Transform* ball = nullptr;
};

TEST_F(TransformTweens, SingleAxesOfWorldAndLocalPositionLeaveTheOthersAlone) {
  // A hop: world z forward and world y up at once, while steering moves local x.
  TweenPositionZ(*ball, 8.0f, 1.0f, tweens).SetEase(Ease::Linear);
  // This one lasts only half as long as the other two, so y is already at its end at the first
  // check and has to stay there.
  TweenPositionY(*ball, 1.0f, 0.5f, tweens).SetEase(Ease::Linear);
  TweenLocalPositionX(*ball, -1.0f, 1.0f, tweens).SetEase(Ease::Linear);
  tweens.Update(0.5f);
  // The ball starts at world (11, 2, 3). After half the time local x has gone from 1 to 0, which
  // is world 10, and z from 3 to 5.5.
  ExpectNear(ball->Position(), {10.0f, 1.0f, 5.5f}, "half-way");
  ExpectNear(ball->LocalPosition(), {0.0f, 1.0f, 5.5f}, "local");
  tweens.Update(0.5f);
  ExpectNear(ball->Position(), {9.0f, 1.0f, 8.0f}, "end");
}

TEST_F(TransformTweens, WholePositionsWorldAndLocal) {
  TweenPosition(*ball, {0.0f, 0.0f, 0.0f}, 1.0f, tweens);
  tweens.Update(1.0f);
  ExpectNear(ball->Position(), {0.0f, 0.0f, 0.0f}, "world");
  // World 0 under a parent at x = 10 is local -10.
  ExpectNear(ball->LocalPosition(), {-10.0f, 0.0f, 0.0f}, "world, read locally");
  TweenLocalPosition(*ball, {0.0f, 3.3f, -6.0f}, 0.5f, tweens);
  tweens.Update(0.5f);
  ExpectNear(ball->LocalPosition(), {0.0f, 3.3f, -6.0f}, "local");
}

TEST_F(TransformTweens, RotationsToAnEndAndTurnsBy) {
  TweenLocalRotation(*ball, glm::vec3(0.0f, 90.0f, 0.0f), 1.0f, tweens);
  tweens.Update(1.0f);
  ExpectNear(ball->Forward(), {1.0f, 0.0f, 0.0f}, "yaw 90 faces +x");

  // A light spinning -360 degrees about the depth axis every 10 s, forever, on top of a tilt.
  ball->SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
  const glm::quat start = ball->Rotation();
  Tween spin = TweenRotateBy(*ball, {0.0f, 0.0f, 1.0f}, -360.0f, 10.0f, TweenSpace::World, tweens)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1);
  tweens.Update(2.5f);
  // 2.5 of 10 s is a quarter of -360 degrees. A turn about a world axis is multiplied on the left
  // of the start rotation; on the right it would turn about the ball's own tilted axis.
  const glm::quat quarter = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1)) * start;
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(ball->Rotation(), quarter)), 1.0f, 1e-5f);
  tweens.Update(7.5f);
  // A full turn ends on the rotation it began with. Blending between those two ends would not move
  // at all, so the quarter and half checks show that the angle itself is followed.
  EXPECT_NEAR(std::abs(glm::dot(ball->Rotation(), start)), 1.0f, 1e-5f);
  tweens.Update(5.0f);
  const glm::quat half = glm::angleAxis(glm::radians(-180.0f), glm::vec3(0, 0, 1)) * start;
  EXPECT_NEAR(std::abs(glm::dot(ball->Rotation(), half)), 1.0f, 1e-5f) << "second pass goes on smoothly";
  EXPECT_TRUE(spin.IsActive());

  engine::Log::SetEcho(false);
  LogCapture capture;
  // A zero axis gives no direction to turn about: the call logs one error and returns a handle
  // that is not active.
  EXPECT_FALSE(TweenRotateBy(*ball, glm::vec3(0.0f), 90.0f, 1.0f, TweenSpace::Self, tweens).IsActive());
  EXPECT_EQ(capture.Errors(), std::vector<std::string>{"tween: a turn needs an axis of non-zero length"});
}

TEST_F(TransformTweens, ScaleWholeAndOneAxis) {
  // Starting y at zero checks that growth from a flat scale works and leaves x and z at 1.
  ball->SetLocalScale({1.0f, 0.0f, 1.0f});
  TweenScaleY(*ball, 0.9f, 0.3f, tweens);
  tweens.Update(0.3f);
  ExpectNear(ball->LocalScale(), {1.0f, 0.9f, 1.0f}, "grows out of the ground");
  TweenScale(*ball, 1.5f, 0.2f, tweens).SetEase(Ease::OutQuart);
  tweens.Update(0.2f);
  // A single number is the end for all three axes, so y climbs from 0.9 and the others from 1 to
  // the same 1.5.
  ExpectNear(ball->LocalScale(), {1.5f, 1.5f, 1.5f}, "uniform");
}

TEST_F(TransformTweens, ShakeAndKillByTransform) {
  ShakeSettings s;
  s.duration = 1.0f;
  s.strength = glm::vec3(0.5f);
  ShakeLocalPosition(*ball, s, tweens);
  TweenScale(*ball, 3.0f, 1.0f, tweens);
  TweenScale(*parent, 2.0f, 1.0f, tweens);
  tweens.Update(0.3f);
  // The count covers the ball's shake and its scale. The parent's tween has a different target and
  // keeps running, even though the ball hangs below that parent.
  EXPECT_EQ(KillTweens(*ball, true, tweens), 2);
  // Completing a shake means going back to where it started, while completing the scale jumps to
  // its end value.
  ExpectNear(ball->LocalPosition(), {1.0f, 2.0f, 3.0f}, "shake completed: back home");
  ExpectNear(ball->LocalScale(), {3.0f, 3.0f, 3.0f}, "scale completed");
  EXPECT_TRUE(tweens.IsTweening(parent));
  EXPECT_FALSE(tweens.IsTweening(ball));
}

}  // namespace
}  // namespace engine
