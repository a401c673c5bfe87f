/*
 * Runs particle systems with fixed time steps and checks how many particles live, where they are
 * and what they draw. Make attaches a configured system to a new scene object; Simulate advances
 * one system and UpdateAll the active ones. Lifetimes and speeds are mostly set as ranges with
 * equal ends, so that counts can be worked out by hand. Further tests read settings from JSON and
 * push steps and rates far beyond normal values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { Scene::ResetActive(); }
  void TearDown() override { Scene::ResetActive(); }
  // A system configured before Awake (as a template does), so playOnAwake sees the settings.
  ParticleSystem* Make(const ParticleSettings& settings, glm::vec3 position = glm::vec3(0.0f)) {
    GameObject* object = GameObject::Create("effect");
    object->GetTransform()->SetLocalPosition(position);
    auto system = std::make_unique<ParticleSystem>();
    system->Settings() = settings;
    // AddComponent takes over ownership, and the cast is valid because the component is the system
    // created just above.
    return static_cast<ParticleSystem*>(object->AddComponent(std::move(system)));
  }
};

TEST_F(ParticleSystemTest, BurstFiresOnceAndTheEffectEndsWhenParticlesDie) {
  ParticleSettings s;
  s.looping = false;
  s.duration = 0.5f;
  s.lifetime = {0.3f, 0.3f};
  // Each burst is a time in seconds and a count: 12 at the start, 3 more at 0.2 s.
  s.bursts = {{0.0f, 12}, {0.2f, 3}};
  ParticleSystem* p = Make(s);
  EXPECT_TRUE(p->IsPlaying());
  p->Simulate(0.1f);
  EXPECT_EQ(p->ParticleCount(), 12);
  p->Simulate(0.15f);  // 0.25 s: the second burst
  EXPECT_EQ(p->ParticleCount(), 15);
  p->Simulate(0.25f);  // born at the end of the first step, the first 12 are 0.4 s old now
  // The second burst was born at the end of the 0.25 s step, so it is 0.25 s old and still inside
  // its 0.3 s lifetime.
  EXPECT_EQ(p->ParticleCount(), 3);
  EXPECT_FALSE(p->IsEmitting());  // past the duration
  p->Simulate(0.3f);
  EXPECT_EQ(p->ParticleCount(), 0);
  // The system counts as playing until it has stopped emitting and its last particle has died.
  EXPECT_FALSE(p->IsPlaying());
}

TEST_F(ParticleSystemTest, LoopingRateEmitsSteadilyAcrossFractionalFrames) {
  ParticleSettings s;
  s.rateOverTime = 30.0f;
  s.lifetime = {10.0f, 10.0f};
  s.duration = 0.25f;  // many cycles
  ParticleSystem* p = Make(s);
  // 30 per second is half a particle per frame, so the fraction has to carry over from one step to
  // the next and across the 0.25 s cycles. Rounding it away each frame would give 0 or 60.
  for (int i = 0; i < 60; ++i) p->Simulate(1.0f / 60.0f);
  EXPECT_NEAR(p->ParticleCount(), 30, 1);
  EXPECT_TRUE(p->IsEmitting());
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesUnlessCleared) {
  ParticleSettings s;
  s.rateOverTime = 100.0f;
  s.lifetime = {1.0f, 1.0f};
  ParticleSystem* p = Make(s);
  p->Simulate(0.1f);
  const int alive = p->ParticleCount();
  EXPECT_GT(alive, 5);
  p->Stop();
  p->Simulate(0.1f);
  // Nothing new was emitted, and at 0.2 s at most nothing has reached its 1 s lifetime.
  EXPECT_EQ(p->ParticleCount(), alive);
  EXPECT_TRUE(p->IsPlaying());  // still showing its particles
  p->Stop(true);
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->IsPlaying());
  p->Play();
  p->Simulate(0.1f);
  EXPECT_GT(p->ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, WorldSpaceTrailStaysBehindAMovingEmitter) {
  ParticleSettings s;
  s.rateOverDistance = 4.0f;  // 4 per unit
  // Particles without speed stay where they were born, which makes their position a record of the
  // emitter's path.
  s.speed = {0.0f, 0.0f};
  s.lifetime = {5.0f, 5.0f};
  ParticleSystem* p = Make(s);
  Transform* t = p->GetTransform();
  // A step of no length at the origin, before the first move, so that all ten moves of 0.5 count:
  // 5 units x 4 = 20 particles.
  p->Simulate(0.0f);
  for (int i = 1; i <= 10; ++i) {
    t->SetPosition({0, 0, i * 0.5f});
    p->Simulate(0.05f);
  }
  EXPECT_EQ(p->ParticleCount(), 20);  // 5 units travelled
  for (const auto& particle : p->Particles()) EXPECT_LE(particle.position.z, 5.0f);
  EXPECT_LT(p->Particles().front().position.z, 1.01f);  // born early, left behind
}

TEST_F(ParticleSystemTest, StartFrameIsARandomFractionOfTheSheetAndDrawsAsQuads) {
  ParticleSettings s;
  s.sheetTiles = {4, 2};
  s.startFrame = {0.0f, 0.75f};
  s.looping = false;
  s.bursts = {{0.0f, 200}};
  ParticleSystem* p = Make(s);
  // A fixed seed keeps the random start frames the same from run to run.
  p->SetSeed(7);
  p->Simulate(0.01f);
  float maxFrame = 0;
  for (const auto& particle : p->Particles()) maxFrame = std::max(maxFrame, particle.frame);
  EXPECT_LE(maxFrame, 5.0f);  // 0.75 x 8 frames: frames 0-5
  // Among 200 draws from frames 0-5, at least one is expected to land in the top two.
  EXPECT_GE(maxFrame, 4.0f);

  std::vector<DrawItem> items;
  p->AppendDrawItems(items, {0, 0, -10}, {0, 0, 1});
  ASSERT_EQ(items.size(), 1u);
  // One quad per particle: 200 x 4 vertices and 200 x 2 triangles, gathered in a single draw item.
  EXPECT_EQ(items[0].mesh->Data().vertices.size(), 800u);
  EXPECT_EQ(items[0].mesh->TriangleCount(), 400);
  EXPECT_TRUE(items[0].material->IsTransparent());
}

TEST_F(ParticleSystemTest, LiveSystemsUpdateTogetherAndDisabledOnesRest) {
  ParticleSettings s;
  s.rateOverTime = 50.0f;
  ParticleSystem* a = Make(s);
  ParticleSystem* b = Make(s);
  b->GetGameObject()->SetActive(false);
  ParticleSystem::UpdateAll(0.2f);
  // 50 per second for 0.2 s is 10; the inactive system gets no time at all.
  EXPECT_EQ(a->ParticleCount(), 10);
  EXPECT_EQ(b->ParticleCount(), 0);

  GameObject* camera = GameObject::Create("camera");
  camera->GetTransform()->SetLocalPosition({0, 0, -10});
  camera->AddComponent<Camera>();
  // The null device lets the renderer run and count without a GPU.
  auto device = CreateNullDevice();
  SceneRenderer renderer(*device);
  renderer.RenderFrame({720, 1560});
  // The system without particles adds no item, so the 20 triangles are the ten quads of the first
  // one.
  EXPECT_EQ(renderer.Stats().items, 1);
  EXPECT_EQ(renderer.Stats().triangles, 20);
}

TEST_F(ParticleSystemTest, TemplateFields) {
  ParticleSystem p;
  std::string error;
  ASSERT_TRUE(p.ReadFields(nlohmann::json::parse(R"({"duration": 2, "looping": false, "lifetime": [0.5, 1],
      "speed": 3, "bursts": [[0, 20], [0.5, 5]], "sheetTiles": [4, 4], "startFrame": [0, 0.75],
      "startColor": [1, 0.5, 0, 1], "rateOverDistance": 6})"),
                           error))
      << error;
  EXPECT_FLOAT_EQ(p.Settings().lifetime.max, 1.0f);
  // A single number is accepted where a range is expected and sets its lower end too.
  EXPECT_FLOAT_EQ(p.Settings().speed.min, 3.0f);
  ASSERT_EQ(p.Settings().bursts.size(), 2u);
  EXPECT_EQ(p.Settings().bursts[1].count, 5);
  EXPECT_EQ(p.Settings().sheetTiles, glm::ivec2(4, 4));
  // Giving just "startColor" also fills the second colour, so there is no random spread towards a
  // default.
  EXPECT_EQ(p.Settings().startColor2, glm::vec4(1, 0.5f, 0, 1));
  // A burst needs both its time and its count.
  EXPECT_FALSE(p.ReadFields(nlohmann::json::parse(R"({"bursts": [[0]]})"), error));
  EXPECT_FALSE(p.ReadFields(nlohmann::json::parse(R"({"lifetime": "long"})"), error));
}

// A huge time step (a song speed of 1e9 scales the game clock), a huge rate or a NaN step fills the pool at most,
// at once, and never converts an out-of-range float to int.
TEST_F(ParticleSystemTest, HugeStepsAndRatesFillThePoolOnceAndStop) {
  ParticleSettings s;
  s.maxParticles = 50;
  s.duration = 0.01f;
  // Lifetimes this long keep the pool full after the ordinary steps.
  s.lifetime = {1e30f, 1e30f};
  s.rateOverTime = 3e38f;
  s.rateOverDistance = 3e38f;
  s.bursts = {{0.0f, 1000000}};
  // Start fractions far outside 0 to 1 have to end up as frames 0-15 of the 4 x 4 sheet.
  s.startFrame = {-3e38f, 3e38f};
  s.sheetTiles = {4, 4};
  ParticleSystem* p = Make(s);
  // The last step is an ordinary one, to show that the system still works after the infinite and
  // NaN steps.
  for (float step : {1e9f, std::numeric_limits<float>::infinity(), std::nanf(""), 1e-3f}) {
    // Moves 1e30 units per step; multiplied by the distance rate of 3e38 this overflows a float to
    // infinity.
    p->GetTransform()->SetPosition(p->GetTransform()->Position() + glm::vec3(1e30f, 0, 0));
    p->Simulate(step);
    EXPECT_LE(p->ParticleCount(), 50) << step;
  }
  EXPECT_EQ(p->ParticleCount(), 50);
  p->Emit(1000);  // the pool is full: nothing more
  EXPECT_EQ(p->ParticleCount(), 50);
  for (const auto& particle : p->Particles()) {
    EXPECT_GE(particle.frame, 0.0f);
    EXPECT_LE(particle.frame, 15.0f);
  }
  std::vector<DrawItem> items;
  p->AppendDrawItems(items, glm::vec3(0, 0, -10), glm::vec3(0, 0, 1));
  EXPECT_EQ(items.size(), 1u);

  // Sheet sizes beyond an int come in clamped.
  ParticleSystem fromTemplate;
  std::string error;
  ASSERT_TRUE(fromTemplate.ReadFields(nlohmann::json::parse(R"({"sheetTiles": [1e30, -1e30]})"), error)) << error;
  // 1e30 comes down to the upper limit 64, and the negative value up to 1.
  EXPECT_EQ(fromTemplate.Settings().sheetTiles, glm::ivec2(64, 1));
  // A burst count that does not fit an int is refused, unlike the sheet sizes, which are clamped.
  EXPECT_FALSE(fromTemplate.ReadFields(nlohmann::json::parse(R"({"bursts": [[0, 10000000000]]})"), error));
}

}  // namespace
