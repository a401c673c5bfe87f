/*
 * Builds single balls without starting a run and checks the parts each one assembles: model,
 * animator, material, trail and fly effect. It also covers how a ball picks its idle, what it does
 * when a model or clip is missing, and how its effect is reused. Ball 8 has a model in the
 * fixtures and serves as the normal case.
 */
#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/Player.h"
#include "unit/game/gameplay/RunTestSupport.h"

namespace pawbeat::testing {
namespace {

class PlayerTest : public RunTest {};

TEST_F(PlayerTest, TheModelComesWithItsAnimatorOwnMaterialAndTrail) {
  Player ball(8);
  ASSERT_NE(ball.playerObj, nullptr);
  EXPECT_EQ(ball.playerObj->Name(), "Cat8");
  EXPECT_EQ(ball.playerTrans->Parent(), GameCommons::PlayerTrans());
  EXPECT_NE(ball.playerAni, nullptr);
  ASSERT_NE(ball.particleSystem, nullptr);
  auto* renderer = ball.playerObj->GetComponentInChildren<engine::MeshRenderer>();
  ASSERT_NE(ball.playerMat, nullptr);
  EXPECT_EQ(ball.playerMat, renderer->SharedMaterial().get());
  // The renderer must hold a copy of the registered material. With the shared one, a change of
  // colour on one ball would reach every other user of it.
  EXPECT_NE(renderer->SharedMaterial(), engine::MaterialLibrary::Get("RunTestFur"));

  ball.PlayParticle(true);
  EXPECT_TRUE(ball.particleSystem->IsPlaying());
  ball.SetPlayerState(true, false);
  EXPECT_FALSE(ball.particleSystem->IsPlaying());
  EXPECT_EQ(ball.playerAni->CurrentState(), "Cat_ruchang");
  EXPECT_NEAR(ball.playerTrans->LocalEulerAngles().y, 180.0f, 1e-3f);
}

TEST_F(PlayerTest, BallsWithAnIdleOfTheirOwnChooseItOthersOneOfTwo) {
  Player own(8);
  own.PlayerInit();
  EXPECT_EQ(own.playerAni->GetInteger("IdleState"), 8);
  Player other(5);
  // The choice varies between calls, so the loop checks only that each value is allowed, not that
  // both turn up.
  for (int i = 0; i < 8; ++i) {
    other.PlayerInit();
    const int variant = other.playerAni->GetInteger("IdleState");
    EXPECT_TRUE(variant == 1 || variant == 2) << variant;
  }
}

TEST_F(PlayerTest, AMissingModelOrClipStillGivesAWorkingBall) {
  Player ball(8);
  ball.UpdateAnimatorProgress("rotateright", 0.5f);
  // No clip of this name is registered by the fixture. Repeated progress updates must pass without
  // logging an error.
  ball.UpdateAnimatorProgress("rotateright", 0.6f);
  EXPECT_TRUE(log.Errors().empty());

  Player standIn(1);  // the fixtures have no model for ball 1
  ASSERT_NE(standIn.playerObj, nullptr);
  EXPECT_EQ(log.Errors().size(), 1u);
  standIn.PlayerInit();
  standIn.PlayAnimator("Jump");
  standIn.SetPlayerColor(1);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(PlayerTest, TheFlyEffectGoesBackToItsPoolWhenHidden) {
  Player ball(8);
  ball.SetFlyEffect(true);
  engine::GameObject* effect = ball.flyEffectObj;
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetTransform()->Parent(), ball.playerTrans);
  EXPECT_NEAR(effect->GetTransform()->LocalPosition().y, 0.7f, 1e-5f);
  ball.SetFlyEffect(false);
  EXPECT_FALSE(effect->ActiveSelf());
  ball.SetFlyEffect(true);
  // Hiding only deactivates the effect, so showing it again must bring back the same object.
  EXPECT_EQ(ball.flyEffectObj, effect);
  ball.Dispose();
  EXPECT_EQ(ball.playerObj, nullptr);
}

}  // namespace
}  // namespace pawbeat::testing
