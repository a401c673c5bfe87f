// Effect lifetimes on the game clock, replay of finished effects, flying reward icons.

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/core/Common.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/GamePoolManager.h"
#include "unit/game/gameplay/TrackTestSupport.h"

namespace pawbeat {
namespace {

class EffectManagerTest : public testing::TrackTest {
 protected:
  EffectManager* effects() { return EffectManager::Instance(); }
  // Reference into the manager's own dictionary, not a copy; it does not outlive Dispose(), which
  // empties that dictionary.
  std::vector<std::unique_ptr<Effect>>& List(EffectPoolType type) { return effects()->effectDic[type]; }
};

// At 0.5 s the first effect still has half of its 1 s lifetime left, so the second play needs an
// object of its own. Run(1.2f) then takes the clock to 1.7 s, past both ends (1.0 s and 1.5 s),
// and the third play finds two finished effects and takes the one at index 0 instead of growing
// the list.
TEST_F(EffectManagerTest, TwoPlaysWithinTheLifetimeMakeTwoEffectsALaterPlayReusesTheFirst) {
  effects()->PlayEffect(EffectPoolType::BlockPrefectEffect, {1, 0, 5}, 1.0f);
  Run(0.5f);
  effects()->PlayEffect(EffectPoolType::BlockPrefectEffect, {2, 0, 9}, 1.0f);
  ASSERT_EQ(List(EffectPoolType::BlockPrefectEffect).size(), 2u);
  Effect* first = List(EffectPoolType::BlockPrefectEffect)[0].get();
  EXPECT_EQ(first->effectTrans->GetTransform()->Position(), glm::vec3(1, 0, 5));
  EXPECT_NE(first->effectTrans, List(EffectPoolType::BlockPrefectEffect)[1]->effectTrans);
  Run(1.2f);
  EXPECT_FALSE(first->IsPlaying);
  effects()->PlayEffect(EffectPoolType::BlockPrefectEffect, {3, 0, 12}, 1.0f);
  EXPECT_EQ(List(EffectPoolType::BlockPrefectEffect).size(), 2u);
  EXPECT_TRUE(first->IsPlaying);
  EXPECT_EQ(first->effectTrans->GetTransform()->Position(), glm::vec3(3, 0, 12));
}

TEST_F(EffectManagerTest, TheObjectReturnsToTheHidingPointOnTheFirstFrameAtOrAfterItsLifetime) {
  constexpr float dt = 0.1f;
  // A lifetime of 0.3 s is three steps of 0.1 s: after two the effect must still stand where it
  // was played, and the third, which only just reaches the lifetime, must end it.
  effects()->PlayEffect(EffectPoolType::CoinEffect, {0, 1, 2}, 0.3f);
  Effect* effect = List(EffectPoolType::CoinEffect)[0].get();
  GameLoop::Step(dt);  // the timer joins the ticked list on this frame
  GameLoop::Step(dt);
  EXPECT_TRUE(effect->IsPlaying);
  EXPECT_EQ(effect->effectTrans->GetTransform()->Position(), glm::vec3(0, 1, 2));
  GameLoop::Step(dt);
  EXPECT_FALSE(effect->IsPlaying);
  EXPECT_EQ(effect->effectTrans->GetTransform()->Position(), Common::HidePos);
  EXPECT_EQ(effect->timer, nullptr);
  // Back at the hiding point it is free for its pool again.
  EXPECT_EQ(GamePoolManager::Instance()->GetEffectObjByType(EffectPoolType::CoinEffect), effect->effectTrans);
}

TEST_F(EffectManagerTest, ANonPositiveDurationPlaysUntilStoppedAndDisposeDestroysTheUsedPools) {
  effects()->PlayEffect(EffectPoolType::BallEffect, {0, 0, 1}, 0.0f);
  Run(5.0f);
  EXPECT_TRUE(List(EffectPoolType::BallEffect)[0]->IsPlaying);
  // Counted while the ball effect exists, so the expected loss of one child is exactly its object,
  // whatever else hangs under the root.
  int children = GameCommons::EffectTrans->ChildCount();
  effects()->Dispose();
  EXPECT_TRUE(effects()->effectDic.empty());
  EXPECT_EQ(GamePoolManager::Instance()->PoolSize(EffectPoolType::BallEffect), 0);
  EXPECT_EQ(GameCommons::EffectTrans->ChildCount(), children - 1);
  effects()->PlayEffect(EffectPoolType::BallEffect, {0, 0, 1}, 1.0f);
  EXPECT_EQ(GamePoolManager::Instance()->PoolSize(EffectPoolType::BallEffect), 1);
}

TEST_F(EffectManagerTest, FlyingIconsCallBackAtSevenTenthsAndEndDeactivatedAtTheHidingPoint) {
  engine::GameObject* button = engine::GameObject::Create("Button");
  button->GetTransform()->SetPosition({0, 0, 0});
  float calledAt = -1.0f;
  float clock = 0.0f;
  effects()->PlayDiamondEffect(
      button->GetTransform(), {4, 8, 0}, 8, [&] { calledAt = clock; }, PoolType::UIDiamond);
  ASSERT_EQ(GamePoolManager::Instance()->PoolSize(PoolType::UIDiamond), 8);
  constexpr float dt = 0.01f;
  // Two seconds in all, enough for the last icon: it rests at its burst point until about 1 s and
  // must then still fly. The clock moves before the step, so the callback records the time at the
  // end of its frame.
  for (int frame = 0; frame < 200; ++frame) {
    clock += dt;
    GameLoop::Step(dt);
  }
  EXPECT_NEAR(calledAt, 0.71f, 0.025f);
  for (engine::GameObject* icon : GamePoolManager::Instance()->poolDic[PoolType::UIDiamond]) {
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_EQ(icon->GetTransform()->LocalPosition(), Common::HidePos);
  }
  // The next flying reward reuses the parked icons.
  effects()->PlayDiamondEffect(button->GetTransform(), {4, 8, 0}, 3, nullptr, PoolType::UIDiamond);
  EXPECT_EQ(GamePoolManager::Instance()->PoolSize(PoolType::UIDiamond), 8);
}

TEST_F(EffectManagerTest, FlyingIconsBurstApartOnTheCanvasBeforeTheyFly) {
  // A 360 x 780 screen: half a pixel per reference unit. Each icon bursts within 78 reference units either side
  // and 156 up (the UI camera's world unit), so the eight leave as a spray, not in single file.
  engine::GameObject* layer = engine::GameObject::Create("Layer");
  engine::Canvas* canvas = layer->AddComponent<engine::Canvas>();
  engine::GameObject* button = engine::GameObject::Create("Button");
  button->GetTransform()->SetParent(layer->GetTransform(), false);
  canvas->UpdateLayout({360, 780});
  ASSERT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
  const glm::vec3 start = button->GetTransform()->Position();
  effects()->PlayDiamondEffect(button->GetTransform(), {0, 700, 0}, 8, nullptr, PoolType::UIDiamond);
  std::vector<engine::GameObject*>& icons = GamePoolManager::Instance()->poolDic[PoolType::UIDiamond];
  ASSERT_EQ(icons.size(), 8u);
  // Icon i rests at its burst point from 0.2 + i x 0.1 s for 0.1 s.
  constexpr float dt = 0.01f;
  float clock = 0.0f;
  float left = 0.0f, right = 0.0f;
  for (size_t i = 0; i < icons.size(); ++i) {
    // The clock runs on from icon to icon and stops in the middle of each rest: 0.25 s for icon 0,
    // which rests from 0.2 to 0.3 s, and 0.95 s for icon 7, which rests from 0.9 to 1.0 s.
    while (clock < 0.25f + 0.1f * static_cast<float>(i)) {
      GameLoop::Step(dt);
      clock += dt;
    }
    const glm::vec3 burst = icons[i]->GetTransform()->Position() - start;
    // Limits in pixels at scale 0.5: 78 units sideways make 39, 156 units up make 78. The 1e-3
    // absorbs float rounding.
    EXPECT_LE(std::fabs(burst.x), 39.0f + 1e-3f) << i;
    EXPECT_GE(burst.y, -1e-3f) << i;
    EXPECT_LE(burst.y, 78.0f + 1e-3f) << i;
    // Both extremes start at 0, so the button's own x counts as part of the spread: bursts from 5
    // to 25 would give 25, not 20.
    left = std::min(left, burst.x);
    right = std::max(right, burst.x);
  }
  EXPECT_GT(right - left, 20.0f);  // pixels: 40 reference units of spread at the least
}

}  // namespace
}  // namespace pawbeat
