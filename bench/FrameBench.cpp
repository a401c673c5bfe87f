// The cost of one whole frame of the engine spine, as the game's loop runs it: 10,000 running tweens, 1,000
// looping timers and one capsule query against 2,000 tile colliders, all inside GameLoop::Step.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSmoke.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/GameLoop.h"
#include "game/core/GameReset.h"
#include "game/core/Timer.h"

namespace {

// Fills the engine with a fixed load, takes one untimed step, then times single steps of 1/60 s.
// Landing joins the frame through a registered update callback, and its hit list is a member kept
// between frames. The tweens, timers and callback hold addresses of locals in the benchmark, so
// the closing reset runs while those locals still exist.
struct Landing {
  std::vector<engine::BoxCollider*> hits;
  void Probe() { engine::Physics::OverlapCapsule({1.5f, 1.0f, 1000.0f}, {1.5f, 0.1f, 1000.2f}, 0.3f, 1 << 8, hits); }
};

void BM_SpineFrame(benchmark::State& state) {
  pawbeat::GameReset::ResetAll();
  // Sized once and never grown, because each tween keeps a raw pointer to its element.
  std::vector<float> values(10000, 0.0f);
  for (size_t i = 0; i < values.size(); ++i) {
    float* v = &values[i];
    // Durations run from 0.5 s to about 1.5 s (0.5 + 0.0001 * 9999 = 1.4999), so the turning
    // points spread over many frames.
    engine::TweenManager::Main()
        .To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 0.5f + 0.0001f * i, v)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  int fired = 0;
  std::vector<std::shared_ptr<pawbeat::Timer>> timers;
  for (int i = 0; i < 1000; ++i) {
    timers.push_back(pawbeat::Timer::Register(
        0.05f + 0.001f * i, pawbeat::Timer::CompleteCallback::FromCallable([&fired] { ++fired; }), {}, true));
  }
  for (int i = 0; i < 2000; ++i) {
    engine::GameObject* tile = engine::GameObject::Create("Tile");
    tile->GetTransform()->SetLocalPosition({(i % 2) ? 1.5f : -1.5f, 0.0f, 2.0f * static_cast<float>(i)});
    // Must match the probe's mask, which is 1 << 8.
    tile->SetLayer(8);
    tile->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 0.2f, 1.8f});
  }
  Landing landing;
  pawbeat::FrameUpdateManager::RegisterUpdate(pawbeat::FrameUpdateManager::Callback::Bind<&Landing::Probe>(&landing));
  pawbeat::GameLoop::Step(1.0 / 60);  // tweens and timers take their first step
  for (auto _ : state) pawbeat::GameLoop::Step(1.0 / 60);
  benchmark::DoNotOptimize(fired);
  pawbeat::GameReset::ResetAll();
}
BENCHMARK(BM_SpineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(benchsmoke::Count(5))->DisplayAggregatesOnly(true);

}  // namespace
