/*
 * Checks the hub that keeps three callback lists, for update, fixed update and late update, and
 * lives as a component on a scene object. Recorders are bound as callbacks and registered, the
 * tests run the lists by hand through the Run functions, and each step appends a name to one
 * shared vector whose order is then compared. The lists and the hub are reached through static
 * functions and outlive a single test, so the fixture resets the game before and after each one.
 * Later tests cover changes made during a run, destruction of the hub and the full reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/GameReset.h"

namespace pawbeat {
namespace {

struct Recorder {
  std::vector<std::string>* calls;
  std::string name;
  // Writes through a pointer to the fixture's vector, so calls from different lists end up in one
  // sequence.
  void Step() { calls->push_back(name); }
};

using Callback = FrameUpdateManager::Callback;

// Makes a new callback on each call. Removal works with such a fresh one because callbacks with
// the same object and method compare equal, so the tests needn't keep the one they registered.
Callback StepOf(Recorder& r) { return Callback::Bind<&Recorder::Step>(&r); }

class FrameUpdateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    GameReset::ResetAll();
  }
  void TearDown() override {
    // The reset must come before the fixture dies, since registered callbacks still point at its
    // recorders.
    GameReset::ResetAll();
    engine::Log::SetEcho(true);
  }
  std::vector<std::string> calls;
  Recorder a{&calls, "a"};
  Recorder b{&calls, "b"};
};

TEST_F(FrameUpdateManagerTest, FirstRegistrationCreatesTheHubObjectNamedAfterTheType) {
  EXPECT_EQ(engine::GameObject::Find("FrameUpdateManager"), nullptr);
  FrameUpdateManager::RemoveUpdate(StepOf(a));  // removal never creates the hub
  EXPECT_FALSE(FrameUpdateManager::HasInstance());

  FrameUpdateManager::RegisterLateUpdate(StepOf(a));
  engine::GameObject* hub = engine::GameObject::Find("FrameUpdateManager");
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->GetComponent<FrameUpdateManager>(), FrameUpdateManager::Instance());
  FrameUpdateManager::RegisterUpdate(StepOf(b));
  // The late registration made the hub and the update registration found it again. The count of
  // one root also relies on the reset having left the scene empty.
  EXPECT_EQ(engine::Scene::Active().Roots().size(), 1u);  // one hub, reused
}

TEST_F(FrameUpdateManagerTest, AnExistingComponentInTheSceneIsTakenInsteadOfCreatingOne) {
  engine::GameObject* host = engine::GameObject::Create("Game");
  auto* placed = host->AddComponent<FrameUpdateManager>();
  EXPECT_EQ(FrameUpdateManager::Instance(), placed);
  // A duplicate runs its creation hook but does not replace the instance.
  auto* duplicate = engine::GameObject::Create("Other")->AddComponent<FrameUpdateManager>();
  EXPECT_NE(duplicate, placed);
  EXPECT_EQ(FrameUpdateManager::Instance(), placed);
  // Both hosts carry other names, so an object with the type's name could only come from a hub
  // created needlessly.
  EXPECT_EQ(engine::GameObject::Find("FrameUpdateManager"), nullptr);
}

TEST_F(FrameUpdateManagerTest, ListsRunInRegistrationOrderAndRemoveTakesTheLastEqualEntry) {
  FrameUpdateManager::RegisterUpdate(StepOf(a));
  FrameUpdateManager::RegisterUpdate(StepOf(b));
  FrameUpdateManager::RegisterUpdate(StepOf(a));
  FrameUpdateManager::RunUpdate();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));

  calls.clear();
  // Which entry goes is visible in the order: from a, b, a, taking the last leaves a, b, while
  // taking the first would leave b, a.
  FrameUpdateManager::RemoveUpdate(StepOf(a));
  FrameUpdateManager::RunUpdate();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

  Recorder stranger{&calls, "x"};
  // Same method but another object, so it equals no entry and both stay.
  FrameUpdateManager::RemoveUpdate(StepOf(stranger));  // not registered: nothing
  EXPECT_EQ(FrameUpdateManager::UpdateAction().Size(), 2u);
}

TEST_F(FrameUpdateManagerTest, TheThreeListsAreSeparate) {
  FrameUpdateManager::RegisterUpdate(StepOf(a));
  FrameUpdateManager::RegisterFixedUpdate(StepOf(b));
  Recorder late{&calls, "late"};
  FrameUpdateManager::RegisterLateUpdate(StepOf(late));
  FrameUpdateManager::RunFixedUpdate();
  FrameUpdateManager::RunUpdate();
  FrameUpdateManager::RunLateUpdate();
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "late"}));
  FrameUpdateManager::RemoveFixedUpdate(StepOf(b));
  FrameUpdateManager::RemoveLateUpdate(StepOf(late));
  EXPECT_TRUE(FrameUpdateManager::FixedUpdateAction().Empty());
  EXPECT_TRUE(FrameUpdateManager::LateUpdateAction().Empty());
}

// Adds another callback and removes itself while the update list is being run, which is the case
// where a loop over the live list would go wrong.
struct SelfChanging {
  std::vector<std::string>* calls;
  Recorder* other;
  void Step() {
    calls->push_back("self");
    FrameUpdateManager::RegisterUpdate(StepOf(*other));
    FrameUpdateManager::RemoveUpdate(Callback::Bind<&SelfChanging::Step>(this));
  }
};

TEST_F(FrameUpdateManagerTest, ChangesMadeDuringARunTakeEffectFromTheNextRun) {
  SelfChanging self{&calls, &a};
  FrameUpdateManager::RegisterUpdate(Callback::Bind<&SelfChanging::Step>(&self));
  FrameUpdateManager::RegisterUpdate(StepOf(b));
  FrameUpdateManager::RunUpdate();
  // In the first run b still follows although the list changed under it, and the newly added a
  // doesn't run yet. The second run has lost self and has a at the end, behind b.
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "b"}));
  calls.clear();
  FrameUpdateManager::RunUpdate();
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
}

TEST_F(FrameUpdateManagerTest, DestroyingTheHubEmptiesEveryListAndTheNextRegistrationMakesANewOne) {
  FrameUpdateManager::RegisterUpdate(StepOf(a));
  FrameUpdateManager::RegisterFixedUpdate(StepOf(a));
  FrameUpdateManager::RegisterLateUpdate(StepOf(a));
  engine::GameObject::DestroyImmediate(FrameUpdateManager::Instance()->GetGameObject());
  EXPECT_FALSE(FrameUpdateManager::HasInstance());
  // With no hub left, the three runs must simply do nothing and must not call a.
  FrameUpdateManager::RunUpdate();
  FrameUpdateManager::RunFixedUpdate();
  FrameUpdateManager::RunLateUpdate();
  EXPECT_TRUE(calls.empty());

  FrameUpdateManager::RegisterUpdate(StepOf(b));
  EXPECT_NE(engine::GameObject::Find("FrameUpdateManager"), nullptr);
  FrameUpdateManager::RunUpdate();
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(FrameUpdateManagerTest, GameResetEmptiesTheListsAndRemovesTheHub) {
  FrameUpdateManager::RegisterUpdate(StepOf(a));
  GameReset::ResetAll();
  EXPECT_FALSE(FrameUpdateManager::HasInstance());
  EXPECT_TRUE(FrameUpdateManager::UpdateAction().Empty());
  EXPECT_EQ(engine::GameObject::Find("FrameUpdateManager"), nullptr);
}

}  // namespace
}  // namespace pawbeat
