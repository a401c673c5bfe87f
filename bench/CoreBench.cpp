// Frame costs of the game's core: the timer tick and the physics capsule query, at the sizes a run reaches.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleBoxGeometry.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/GameReset.h"
#include "game/core/Timer.h"
#include "game/core/TimerManager.h"

namespace {

struct Sink {
  float total = 0.0f;
  int fired = 0;
  void OnUpdate(float elapsed) { total += elapsed; }
  void OnComplete() { ++fired; }
};

// 1,000 running looping timers with update callbacks, ticked once per frame through the hub.
void BM_TimersUpdateOneFrame(benchmark::State& state) {
  pawbeat::GameReset::ResetAll();
  engine::Scene::ResetActive();
  Sink sink;
  const int count = static_cast<int>(state.range(0));
  std::vector<std::shared_ptr<pawbeat::Timer>> timers;
  for (int i = 0; i < count; ++i) {
    timers.push_back(pawbeat::Timer::Register(0.5f + 0.01f * static_cast<float>(i % 100),
                                              pawbeat::Timer::CompleteCallback::Bind<&Sink::OnComplete>(&sink),
                                              pawbeat::Timer::UpdateCallback::Bind<&Sink::OnUpdate>(&sink), true));
  }
  for (auto _ : state) {
    engine::Time::Advance(1.0 / 60.0);
    pawbeat::FrameUpdateManager::RunUpdate();
  }
  benchmark::DoNotOptimize(sink.total);
  state.SetItemsProcessed(state.iterations() * count);
  pawbeat::GameReset::ResetAll();
  engine::Scene::ResetActive();
}
BENCHMARK(BM_TimersUpdateOneFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The worst frame for the sweep: 1,000 one-shot timers registered, all firing and removed on the same tick.
void BM_TimersRegisterFireAndSweep(benchmark::State& state) {
  pawbeat::GameReset::ResetAll();
  engine::Scene::ResetActive();
  Sink sink;
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      pawbeat::Timer::Register(0.0f, pawbeat::Timer::CompleteCallback::Bind<&Sink::OnComplete>(&sink));
    }
    engine::Time::Advance(1.0 / 60.0);
    pawbeat::FrameUpdateManager::RunUpdate();
  }
  benchmark::DoNotOptimize(sink.fired);
  state.SetItemsProcessed(state.iterations() * count);
  pawbeat::GameReset::ResetAll();
  engine::Scene::ResetActive();
}
BENCHMARK(BM_TimersRegisterFireAndSweep)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A track of N tile colliders under 20 parents, two lanes, 2 units apart; one capsule around a landing spot.
// `moving` shifts every parent each frame, so every collider's world values are recomputed, as while tiles glide.
void CapsuleQuery(benchmark::State& state, bool moving) {
  engine::Scene::ResetActive();
  const int count = static_cast<int>(state.range(0));
  std::vector<engine::Transform*> parents;
  for (int p = 0; p < 20; ++p) parents.push_back(engine::GameObject::Create("Segment")->GetTransform());
  for (int i = 0; i < count; ++i) {
    engine::GameObject* tile = engine::GameObject::Create("Tile", parents[static_cast<size_t>(i % 20)]);
    tile->GetTransform()->SetLocalPosition({(i % 2) ? 1.5f : -1.5f, 0.0f, 2.0f * static_cast<float>(i)});
    tile->GetTransform()->SetLocalEulerAngles({0, 5.0f * static_cast<float>(i % 5), 0});
    tile->SetLayer(8);
    auto* box = tile->AddComponent<engine::BoxCollider>();
    box->SetSize({2.0f, 0.2f, 1.8f});
  }
  std::vector<engine::BoxCollider*> hits;
  float z = 0.0f;
  for (auto _ : state) {
    if (moving) {
      z += 0.01f;
      for (auto* parent : parents) parent->SetPosition({0, 0, z});
    }
    engine::Physics::OverlapCapsule({1.5f, 1.0f, 1000.0f + z}, {1.5f, 0.1f, 1000.2f + z}, 0.3f, 1 << 8, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
  engine::Scene::ResetActive();
}
void BM_CapsuleQueryStaticBoxes(benchmark::State& state) { CapsuleQuery(state, false); }
void BM_CapsuleQueryMovingBoxes(benchmark::State& state) { CapsuleQuery(state, true); }
BENCHMARK(BM_CapsuleQueryStaticBoxes)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CapsuleQueryMovingBoxes)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The exact segment-box distance alone, for a segment that passes close to a rotated box.
void BM_SegmentBoxDistance(benchmark::State& state) {
  const engine::OrientedBox box{{0, 0, 0}, glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3))), {1, 0.2f, 1}};
  glm::vec3 p0{-3, 1, -2};
  for (auto _ : state) {
    p0.x += 1e-6f;
    benchmark::DoNotOptimize(engine::SegmentBoxDistanceSquared(p0, {2, -0.5f, 3}, box));
  }
}
BENCHMARK(BM_SegmentBoxDistance)->Unit(benchmark::kNanosecond);

}  // namespace
