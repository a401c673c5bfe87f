/*
 * Checks which box colliders a capsule query finds in the active scene, and in what order. Tests
 * place boxes through a helper, then query with a capsule or, more often, a sphere made from a
 * capsule with equal ends. Colliders join and leave the physics world as their component or object
 * is enabled, disabled or destroyed. Layer and transform are set through the object, and the
 * queries must reflect them. The last test fills a collider from JSON instead of through its
 * setters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Scene, collider list and log echo are static state, so the scene is reset on both sides of a
// test and the echo is switched back on at the end.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Scene::ResetActive();
  }
  void TearDown() override {
    Scene::ResetActive();
    Log::SetEcho(true);
  }
  // The position is local to the parent, and equals the world position only when no parent is
  // given.
  static BoxCollider* MakeBox(const char* name, glm::vec3 position, int layer = 0, Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    object->GetTransform()->SetLocalPosition(position);
    object->SetLayer(layer);
    return object->AddComponent<BoxCollider>();
  }
  static std::vector<BoxCollider*> SphereAt(glm::vec3 point, float radius, int32_t mask = Physics::AllLayers) {
    return Physics::OverlapCapsule(point, point, radius, mask);
  }
};

TEST_F(PhysicsTest, OnlyLiveCollidersAreInTheWorld) {
  // Both boxes share one spot, so a change in the result can come only from a collider going in or
  // out of the world.
  BoxCollider* a = MakeBox("A", {0, 0, 0});
  BoxCollider* b = MakeBox("B", {0, 0, 0});
  EXPECT_EQ(SphereAt({0, 0, 0}, 0.1f), (std::vector<BoxCollider*>{a, b}));

  b->SetEnabled(false);
  EXPECT_EQ(SphereAt({0, 0, 0}, 0.1f), (std::vector<BoxCollider*>{a}));
  b->SetEnabled(true);
  // Deactivating the object must remove its collider just as disabling the component does. A still
  // exists but stays out of the results below.
  a->GetGameObject()->SetActive(false);
  EXPECT_EQ(SphereAt({0, 0, 0}, 0.1f), (std::vector<BoxCollider*>{b}));
  GameObject::DestroyImmediate(b->GetGameObject());
  EXPECT_TRUE(SphereAt({0, 0, 0}, 0.1f).empty());
  Scene::ResetActive();
  EXPECT_TRUE(Physics::Colliders().empty());
}

TEST_F(PhysicsTest, CollidersStayInTheOrderTheyBecameLive) {
  BoxCollider* a = MakeBox("A", {0, 0, 0});
  BoxCollider* b = MakeBox("B", {0, 0, 0});
  BoxCollider* c = MakeBox("C", {0, 0, 0});
  BoxCollider* d = MakeBox("D", {0, 0, 0});
  b->SetEnabled(false);
  GameObject::DestroyImmediate(c->GetGameObject());
  // B and C leave from the middle of the list, and the remaining two must keep their relative
  // order.
  EXPECT_EQ(Physics::Colliders(), (std::vector<BoxCollider*>{a, d}));
  b->SetEnabled(true);  // live again: last in line
  EXPECT_EQ(SphereAt({0, 0, 0}, 0.1f), (std::vector<BoxCollider*>{a, d, b}));
}

TEST_F(PhysicsTest, TheLayerMaskSelectsByTheObjectsLayer) {
  BoxCollider* tile = MakeBox("Tile", {0, 0, 0}, 8);
  BoxCollider* scenery = MakeBox("Scenery", {0, 0, 0}, 3);
  // Bit n of the mask stands for layer n. The complement leaves out layer 8 alone, so it finds the
  // box on layer 3.
  EXPECT_EQ(SphereAt({0, 0, 0}, 0.1f, 1 << 8), (std::vector<BoxCollider*>{tile}));
  EXPECT_EQ(SphereAt({0, 0, 0}, 0.1f, ~(1 << 8)), (std::vector<BoxCollider*>{scenery}));
  EXPECT_TRUE(SphereAt({0, 0, 0}, 0.1f, 0).empty());
  tile->GetGameObject()->SetLayer(31);  // read at query time
  // Layer 31 is the sign bit of the mask, which makes the mask negative. It has to be tested
  // bitwise, not as a value above zero.
  EXPECT_EQ(SphereAt({0, 0, 0}, 0.1f, 1 << 31), (std::vector<BoxCollider*>{tile}));
}

TEST_F(PhysicsTest, TheWorldBoxFollowsCentreSizeAndTheTransformChain) {
  GameObject* parent = GameObject::Create("Track");
  parent->GetTransform()->SetPosition({0, 0, 100});
  parent->GetTransform()->SetEulerAngles({0, 90, 0});  // local x now points along world -z
  BoxCollider* box = MakeBox("Tile", {0, 0, 0}, 0, parent->GetTransform());
  box->GetTransform()->SetLocalScale({3, 1, 1});
  box->SetCenter({0, 1, 0});
  box->SetSize({1, 0.2f, 1});

  const OrientedBox world = box->WorldBox();
  EXPECT_NEAR(world.center.y, 1.0f, 1e-5f);
  EXPECT_NEAR(world.center.z, 100.0f, 1e-4f);
  // Size 1 times scale 3, halved.
  EXPECT_NEAR(world.halfExtents.x, 1.5f, 1e-5f);

  // Long along world z (the scaled local x), short along world x.
  EXPECT_EQ(SphereAt({0, 1, 101.9f}, 0.41f).size(), 1u);
  // The box reaches z = 100 + 1.5 = 101.5, so a sphere at 101.9 has a gap of 0.4: radius 0.41 hits
  // and 0.39 misses.
  EXPECT_TRUE(SphereAt({0, 1, 101.9f}, 0.39f).empty());
  // Across, the half width is 0.5, which leaves a gap of 1.4 at x = 1.9. If the rotation were
  // ignored the box would reach x = 1.5 and radius 1.0 would hit.
  EXPECT_TRUE(SphereAt({1.9f, 1, 100}, 1.0f).empty());
  EXPECT_EQ(SphereAt({1.9f, 1, 100}, 1.41f).size(), 1u);
}

TEST_F(PhysicsTest, AHopArcSweptAsACapsuleFindsTheTileItCrosses) {
  BoxCollider* near = MakeBox("Near", {0, 0, 5});
  // Its centre is 14.8 beyond the sweep's end at z = 5.2, so it must not be reported.
  MakeBox("Far", {0, 0, 20});
  // A capsule from above the start tile down past the near tile's edge.
  EXPECT_EQ(Physics::OverlapCapsule({0, 3, 0}, {0, 0.2f, 5.2f}, 0.25f), (std::vector<BoxCollider*>{near}));
}

TEST_F(PhysicsTest, BadQueriesLogOneLineAndFindNothing) {
  MakeBox("A", {0, 0, 0});
  LogCapture capture;
  EXPECT_TRUE(SphereAt({0, 0, 0}, -1.0f).empty());
  // NaN compares false with everything, so a plain check for a negative radius would let it
  // through.
  EXPECT_TRUE(SphereAt({0, 0, 0}, std::numeric_limits<float>::quiet_NaN()).empty());
  EXPECT_TRUE(SphereAt({std::numeric_limits<float>::infinity(), 0, 0}, 1.0f).empty());
  EXPECT_EQ(capture.Errors().size(), 3u);
}

TEST_F(PhysicsTest, TemplatesNameTheColliderAndFillItsFields) {
  // Registration has to come first, since the component is created from its name.
  RegisterPhysicsComponents();
  auto component = ComponentRegistry::Create("BoxCollider");
  auto* collider = dynamic_cast<BoxCollider*>(component.get());
  ASSERT_NE(collider, nullptr);
  std::string error;
  EXPECT_TRUE(collider->ReadFields(
      nlohmann::json{{"type", "BoxCollider"}, {"center", {0, 1, 2}}, {"size", {3, 0.5, 3}}}, error));
  EXPECT_EQ(collider->Center(), glm::vec3(0, 1, 2));
  EXPECT_EQ(collider->Size(), glm::vec3(3, 0.5f, 3));
  // A value of the wrong type is refused, and the reason is left in the error string.
  EXPECT_FALSE(collider->ReadFields(nlohmann::json{{"size", "big"}}, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
