/*
 * Checks the arithmetic and the bookkeeping of object transforms: world values computed through a
 * chain of parents, Euler angle order and range, reparenting, and refreshing cached values. Tests
 * build small hierarchies in the active scene, set local or world values and compare the results
 * within a small tolerance. Angles are in degrees, given as pitch (x), yaw (y) and roll (z). The
 * scene is shared state, so it is reset around each test and, in the table tests that expect exact
 * placements, before each case.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Compares by component, since sines, cosines and quaternions leave rounding errors that would
// break exact equality. A failure is reported at a line in here, so the label is what identifies
// the case.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override { Scene::ResetActive(); }
  void TearDown() override { Scene::ResetActive(); }
};

// A parent with position, rotation and scale, a child placed under it; the child's world values follow.
struct ChainCase {
  const char* name;
  glm::vec3 parentPos, parentEuler, parentScale;
  glm::vec3 childLocalPos;
  glm::vec3 expectedWorld;
};

// A child's local position is scaled first, then rotated, then moved by the parent. In "all
// three", (0, 0, 1) is scaled to (0, 0, 2), yaw 90 turns that into (2, 0, 0), and adding (5, 0, 0)
// gives (7, 0, 0).
TEST_F(TransformTest, ChildWorldPositionFollowsParentChain) {
  const ChainCase cases[] = {
      {"identity parent", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
      {"translated parent", {10, 0, -5}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {11, 2, -2}},
      {"yaw 90 turns +z into +x", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
      {"pitch 90 turns +z into -y", {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 1}, {0, -1, 0}},
      {"roll 90 turns +x into +y", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
      {"scaled parent", {1, 1, 1}, {0, 0, 0}, {2, 3, 4}, {1, 1, 1}, {3, 4, 5}},
      {"all three", {5, 0, 0}, {0, 90, 0}, {2, 2, 2}, {0, 0, 1}, {7, 0, 0}},
  };
  for (const auto& c : cases) {
    Scene::ResetActive();
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetLocalPosition(c.parentPos);
    parent->GetTransform()->SetLocalEulerAngles(c.parentEuler);
    parent->GetTransform()->SetLocalScale(c.parentScale);
    GameObject* child = GameObject::Create("Child", parent->GetTransform());
    child->GetTransform()->SetLocalPosition(c.childLocalPos);
    ExpectNear(child->GetTransform()->Position(), c.expectedWorld, c.name);
  }
}

TEST_F(TransformTest, EulerOrderIsRollThenPitchThenYaw) {
  // Yaw 90 after pitch 90: forward first tips down (-y) and stays down; right swings to -z.
  GameObject* object = GameObject::Create("O");
  // These angles tell the orders apart: with yaw first, forward would turn to +x and the pitch
  // about x would leave it there, giving (1, 0, 0) instead of (0, -1, 0).
  object->GetTransform()->SetLocalEulerAngles({90, 90, 0});
  ExpectNear(object->GetTransform()->Forward(), {0, -1, 0}, "forward");
  ExpectNear(object->GetTransform()->Right(), {0, 0, -1}, "right");
  object->GetTransform()->SetLocalEulerAngles({20, 0, 0});
  // A camera pitched 20 degrees looks down.
  EXPECT_LT(object->GetTransform()->Forward().y, 0.0f);
}

TEST_F(TransformTest, EulerAnglesRoundTripInZeroTo360) {
  // At pitch 90 and 270, yaw and roll turn about the same vertical line, so the split between them
  // is ambiguous. The expected values put the whole turn into yaw and leave roll at 0.
  const glm::vec3 cases[] = {{0, 0, 0},      {16, 0.5f, 0}, {20, 0, 0},  {14, 0, 0}, {10, 200, 30},
                             {300, 45, 359}, {90, 30, 0},   {270, 30, 0}};  // straight down and straight up
  for (const auto& angles : cases) {
    GameObject* object = GameObject::Create("O");
    object->GetTransform()->SetLocalEulerAngles(angles);
    ExpectNear(object->GetTransform()->LocalEulerAngles(), angles, "round trip");
  }
  GameObject* object = GameObject::Create("Negative");
  object->GetTransform()->SetLocalEulerAngles({-10, -90, 0});
  // Plain numbers are compared, not angles modulo 360, so -10 must come back as 350 and -90 as
  // 270.
  ExpectNear(object->GetTransform()->LocalEulerAngles(), {350, 270, 0}, "wrapped");
}

struct ReparentCase {
  const char* name;
  bool worldPositionStays;
  glm::vec3 expectedLocal;
  glm::vec3 expectedWorld;
};

// With the world kept, the offset from the parent is (-9, 2, 3); undoing yaw 90 gives (-3, 2, -9)
// and halving gives (-1.5, 1, -4.5). With the local values kept, (1, 2, 3) doubles to (2, 4, 6),
// turns to (6, 4, -2) and lands at (16, 4, -2).
TEST_F(TransformTest, SetParentKeepsWorldOrLocalValuesAsAsked) {
  // The object sits at world (1, 2, 3); the new parent is at (10, 0, 0), yawed 90, scaled 2.
  const ReparentCase cases[] = {
      {"world stays", true, {-1.5f, 1.0f, -4.5f}, {1, 2, 3}},
      {"local kept", false, {1, 2, 3}, {16, 4, -2}},
  };
  for (const auto& c : cases) {
    Scene::ResetActive();
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    parent->GetTransform()->SetEulerAngles({0, 90, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    GameObject* object = GameObject::Create("Object");
    // Set while the object is still a root, so its local and world values are equal before the
    // move.
    object->GetTransform()->SetPosition({1, 2, 3});
    object->GetTransform()->SetEulerAngles({0, 30, 0});
    object->GetTransform()->SetParent(parent->GetTransform(), c.worldPositionStays);
    Transform* t = object->GetTransform();
    ExpectNear(t->LocalPosition(), c.expectedLocal, c.name);
    ExpectNear(t->Position(), c.expectedWorld, c.name);
    if (c.worldPositionStays) {
      ExpectNear(t->EulerAngles(), {0, 30, 0}, c.name);
      ExpectNear(t->LossyScale(), {1, 1, 1}, c.name);
      // The parent's scale of 2 has to be cancelled by 0.5 for the world scale to stay 1.
      ExpectNear(t->LocalScale(), {0.5f, 0.5f, 0.5f}, c.name);
    } else {
      // The local yaw of 30 now adds to the parent's 90.
      ExpectNear(t->EulerAngles(), {0, 120, 0}, c.name);
      ExpectNear(t->LossyScale(), {2, 2, 2}, c.name);
    }
    // Back to the scene root with the world kept: the world values survive the round trip.
    glm::vec3 world = t->Position();
    t->SetParent(nullptr, true);
    ExpectNear(t->Position(), world, c.name);
    // Without a parent the local position is the world position.
    ExpectNear(t->LocalPosition(), world, c.name);
    // An object returned to the root level goes to the end of the list, after Parent, which has
    // been a root all along.
    EXPECT_EQ(Scene::Active().Roots().back().get(), object) << c.name;
  }
}

// World values are read between the changes on purpose: a read fills the cache, and a later change
// to an ancestor must then reach C through B although neither of the two was touched.
TEST_F(TransformTest, MovingAParentRefreshesCachedDescendants) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a->GetTransform());
  GameObject* c = GameObject::Create("C", b->GetTransform());
  c->GetTransform()->SetLocalPosition({0, 0, 1});
  ExpectNear(c->GetTransform()->Position(), {0, 0, 1}, "before");  // caches the chain
  a->GetTransform()->SetPosition({0, 5, 0});
  ExpectNear(c->GetTransform()->Position(), {0, 5, 1}, "after parent move");
  b->GetTransform()->SetLocalEulerAngles({0, 90, 0});
  // B's yaw turns C's local (0, 0, 1) into (1, 0, 0), and A's height of 5 is added.
  ExpectNear(c->GetTransform()->Position(), {1, 5, 0}, "after middle turn");
  // Setting a world position under a turned parent lands exactly there.
  c->GetTransform()->SetPosition({3, 3, 3});
  // C is 3, -2, 3 away from B, and undoing B's yaw makes its local position (-3, -2, 3).
  ExpectNear(c->GetTransform()->Position(), {3, 3, 3}, "world set");
  ExpectNear(c->GetTransform()->InverseTransformPoint(c->GetTransform()->TransformPoint({1, 2, 3})), {1, 2, 3},
             "point round trip");
}

// Allowing this would close a loop in the hierarchy, and a walk up the parents would never reach a
// root. The refused call must leave both links as they were and log one error.
TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
  LogCapture log;
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a->GetTransform());
  a->GetTransform()->SetParent(b->GetTransform());
  EXPECT_EQ(a->GetTransform()->Parent(), nullptr);
  EXPECT_EQ(b->GetTransform()->Parent(), a->GetTransform());
  // An ASSERT, because the next line reads element 0 and must not run on an empty list.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0], "scene: SetParent: A cannot go under its own descendant B");
}

}  // namespace
}  // namespace engine
