/*
 * Follows a component that creates its own scene object on first access through creation, a rival
 * copy, destruction and renewed creation. CountingHub records its Init calls in static fields,
 * which outlive both the objects and the tests, so the fixture zeroes them in SetUp, after the
 * game reset.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameReset.h"
#include "game/core/SceneSingleton.h"

namespace pawbeat {
namespace {

// Counts its Init calls and reaches Instance from inside Init, as a manager's set-up may.
class CountingHub : public SceneSingleton<CountingHub> {
 public:
  static inline int inits = 0;
  static inline CountingHub* seenInInit = nullptr;
  void Init() override {
    ++inits;
    seenInInit = Instance();
  }
};

class SceneSingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    GameReset::ResetAll();
    CountingHub::inits = 0;
    CountingHub::seenInInit = nullptr;
  }
  void TearDown() override {
    GameReset::ResetAll();
    engine::Log::SetEcho(true);
  }
};

TEST_F(SceneSingletonTest, CreatesOneObjectNamedAfterTheTypeAndInitSeesTheInstance) {
  CountingHub* hub = CountingHub::Instance();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(CountingHub::inits, 1);
  EXPECT_EQ(CountingHub::seenInInit, hub);  // the creation hook stored it before Init; the lock is reentrant
  EXPECT_EQ(engine::GameObject::Find("CountingHub"), hub->GetGameObject());
  // With an instance present, neither Startup nor a further Instance call may create another
  // object; the single root in the scene proves it.
  hub->Startup();
  EXPECT_EQ(CountingHub::Instance(), hub);
  EXPECT_EQ(engine::Scene::Active().Roots().size(), 1u);
}

// The copy on "Second" is a full component and gets its own Init, hence the count of 2, but the
// stored instance stays the first one.
TEST_F(SceneSingletonTest, ADuplicateRunsInitButDoesNotReplaceTheInstance) {
  CountingHub* first = CountingHub::Instance();
  engine::GameObject::Create("Second")->AddComponent<CountingHub>();
  EXPECT_EQ(CountingHub::inits, 2);
  EXPECT_EQ(CountingHub::Instance(), first);
}

TEST_F(SceneSingletonTest, DestroyingTheComponentLetsTheNextInstanceMakeAFreshOne) {
  CountingHub* first = CountingHub::Instance();
  // Takes effect before the call returns, so the instance can be checked as gone on the next line
  // without running a frame.
  engine::GameObject::DestroyImmediate(first->GetGameObject());
  EXPECT_FALSE(CountingHub::HasInstance());
  CountingHub* second = CountingHub::Instance();
  ASSERT_NE(second, nullptr);
  // One Init for the destroyed object and one for its successor.
  EXPECT_EQ(CountingHub::inits, 2);
  GameReset::ResetAll();
  EXPECT_FALSE(CountingHub::HasInstance());
  EXPECT_TRUE(engine::Scene::Active().Roots().empty());
}

}  // namespace
}  // namespace pawbeat
