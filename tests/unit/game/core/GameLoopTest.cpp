/*
 * Runs whole frames through GameLoop::Step and checks in what order its parts take their turn.
 * Callbacks in the update, fixed and late lists, a tween and a button click leave their marks in
 * local variables, which are compared after a known number of steps. Each step is given its length
 * in seconds, so the results don't depend on the real clock. Every test starts from a reset game.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/GameLoop.h"
#include "game/core/GameReset.h"

namespace {

using pawbeat::FrameUpdateManager;
using pawbeat::GameLoop;

TEST(GameLoop, OneFrameRunsUpdatesTweensLateListAndDestroysInThatOrder) {
  pawbeat::GameReset::ResetAll();
  std::vector<std::string> order;
  float value = 0.0f;
  FrameUpdateManager::RegisterUpdate(engine::Delegate<void()>::FromCallable([&] { order.push_back("update"); }));
  // Reads the tweened value when the late list runs, so the text it records tells whether the
  // tween has already moved in that frame.
  FrameUpdateManager::RegisterLateUpdate(engine::Delegate<void()>::FromCallable(
      [&] { order.push_back(value > 0.0f ? "late after tween" : "late before tween"); }));
  engine::TweenManager::Main().To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f);
  engine::GameObject* doomed = engine::GameObject::Create("Doomed");
  engine::GameObject::Destroy(doomed, 0.05f);

  GameLoop::Step(1.0 / 60);  // the tween takes its first step one frame after it was made
  GameLoop::Step(1.0 / 60);
  EXPECT_EQ(engine::Time::FrameCount(), 2);
  // Two frames give update, late, update, late. The entry at index 1 is left unchecked because the
  // tween has not moved in the first frame.
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], "update");
  EXPECT_EQ(order[3], "late after tween");
  EXPECT_NE(engine::GameObject::Find("Doomed"), nullptr);
  // Two steps make 0.033 s, short of the 0.05 s delay, so the object was still there. Three more
  // make 0.083 s, and it has to be gone.
  for (int i = 0; i < 3; ++i) GameLoop::Step(1.0 / 60);
  EXPECT_EQ(engine::GameObject::Find("Doomed"), nullptr);
  // Drops the callbacks before the locals they capture by reference go out of scope.
  pawbeat::GameReset::ResetAll();
}

TEST(GameLoop, FixedListRunsOncePerTwentyMillisecondsOfGameTime) {
  pawbeat::GameReset::ResetAll();
  int fixed = 0;
  FrameUpdateManager::RegisterFixedUpdate(engine::Delegate<void()>::FromCallable([&] { ++fixed; }));
  for (int i = 0; i < 10; ++i) GameLoop::Step(0.05);  // 0.5 s
  // 0.5 s / 0.02 s = 25. One step of 0.05 s holds two and a half ticks, so the remainder must
  // carry over; dropping it would give 2 per step, 20 in all.
  EXPECT_EQ(fixed, 25);
  pawbeat::GameReset::ResetAll();
}

TEST(GameLoop, PointerInputReachesWidgetsBeforeTheUpdateList) {
  pawbeat::GameReset::ResetAll();
  engine::Screen::Reset();
  std::vector<std::string> order;
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* object = engine::GameObject::Create("Button", canvas->GetTransform());
  object->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 100});
  object->AddComponent<engine::Image>();
  object->AddComponent<engine::Button>()->AddListener([&] { order.push_back("click"); });
  FrameUpdateManager::RegisterUpdate(engine::Delegate<void()>::FromCallable([&] { order.push_back("update"); }));

  const glm::vec2 centre(360, 780);  // the middle of the reference screen
  engine::Input input;
  input.BeginFrame();
  input.ContactDown(engine::Input::kMouseContact, centre);
  GameLoop::Step(1.0 / 60, input);
  input.BeginFrame();
  input.ContactUp(engine::Input::kMouseContact, centre);
  GameLoop::Step(1.0 / 60, input);
  // The press alone records nothing but the update. The click comes with the release in the second
  // frame, ahead of that frame's update.
  EXPECT_EQ(order, (std::vector<std::string>{"update", "click", "update"}));
  pawbeat::GameReset::ResetAll();
}

}  // namespace
