// Frame cost of the tween engine: one Update over 10,000 running tweens.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <glm/vec3.hpp>
#include <new>
#include <vector>

#include "BenchSmoke.h"
#include "engine/tween/TweenManager.h"

// GCC 12 cannot see that the replaced new and delete below belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts every allocation of the bench program, so a benchmark can show that a frame allocates nothing.
namespace {
// Atomic because allocations may come from more than one thread. The count is never reset: a
// benchmark takes one reading before its loop and one after, and reports the difference.
std::atomic<long> allocations{0};
}  // namespace

// The standard array and nothrow forms end up here by default, so they are counted too; direct
// malloc calls and over-aligned allocations are not. malloc(0) may return null without being out
// of memory, so a zero size asks for one byte instead of throwing.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Both forms of delete have to be replaced along with new, because the memory came from malloc and
// must go back through free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kTweens = 10000;

// The lengths run from 1.0 s to about 11.0 s (1.0 + 0.001 * 9999), which spreads the turning
// points over many frames. Endless loops keep every tween running however many iterations are
// measured.
void BM_TweenUpdateFloats(benchmark::State& state) {
  engine::TweenManager tweens;
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    // The getter and setter keep this raw pointer, so the vector must not grow or move once the
    // first tween is made.
    float* v = &values[i];
    tweens.To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 1.0f + 0.001f * i)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  // Read after the setup, so that creating the tweens is not charged to the frames. A one-time
  // allocation in the loop is averaged out: 5 over 1,000 frames shows as 0.005.
  const long before = allocations.load();
  for (auto _ : state) {
    tweens.Update(1.0f / 60.0f);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["tweens"] = tweens.ActiveCount();
}
BENCHMARK(BM_TweenUpdateFloats)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(benchsmoke::Count(5))
    ->DisplayAggregatesOnly(true);

// All tweens last 2 s, so at 60 steps a second they restart together, about every 120th frame.
void BM_TweenUpdateVec3(benchmark::State& state) {
  engine::TweenManager tweens;
  std::vector<glm::vec3> values(kTweens, glm::vec3(0.0f));
  for (int i = 0; i < kTweens; ++i) {
    glm::vec3* v = &values[i];
    tweens.To<glm::vec3>([v] { return *v; }, [v](const glm::vec3& x) { *v = x; }, glm::vec3(1, 2, 3), 2.0f)
        .SetEase(engine::Ease::OutQuart)
        .SetLoops(-1, engine::LoopType::Restart);
  }
  for (auto _ : state) {
    tweens.Update(1.0f / 60.0f);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["tweens"] = tweens.ActiveCount();
}
BENCHMARK(BM_TweenUpdateVec3)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(benchsmoke::Count(5))
    ->DisplayAggregatesOnly(true);

// Half floats, half vec3, every 50th one a three-entry sequence (a hop), as in a busy run.
void BM_TweenUpdateMixed(benchmark::State& state) {
  engine::TweenManager tweens;
  std::vector<glm::vec3> values(kTweens, glm::vec3(0.0f));
  for (int i = 0; i < kTweens; ++i) {
    glm::vec3* v = &values[i];
    // Multiples of 50 are even too, so this test must come first. It gives 200 sequences, 4,800
    // float tweens and 5,000 vec3 tweens.
    if (i % 50 == 0) {
      engine::Sequence s = tweens.NewSequence();
      // z runs for the whole 0.5 s while y rises to 1 in the first 0.25 s and falls back to 0 in
      // the second, so the two y tweens never write at the same time.
      s.Append(tweens.To<float>([v] { return v->z; }, [v](const float& z) { v->z = z; }, 5.0f, 0.5f))
          .Insert(0.0f, tweens.To<float>([v] { return v->y; }, [v](const float& y) { v->y = y; }, 1.0f, 0.25f))
          .Insert(0.25f, tweens.To<float>([v] { return v->y; }, [v](const float& y) { v->y = y; }, 0.0f, 0.25f))
          .SetLoops(-1);
    } else if (i % 2 == 0) {
      tweens.To<float>([v] { return v->x; }, [v](const float& x) { v->x = x; }, 1.0f, 1.5f).SetLoops(-1);
    } else {
      tweens.To<glm::vec3>([v] { return *v; }, [v](const glm::vec3& x) { *v = x; }, glm::vec3(1), 1.5f).SetLoops(-1);
    }
  }
  const long before = allocations.load();
  for (auto _ : state) {
    tweens.Update(1.0f / 60.0f);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["tweens"] = tweens.ActiveCount();
}
BENCHMARK(BM_TweenUpdateMixed)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(benchsmoke::Count(5))
    ->DisplayAggregatesOnly(true);

}  // namespace

namespace {

// Killing the tweens of one object (a tile being recycled) among 10,000 running ones.
void BM_TweenKillByTarget(benchmark::State& state) {
  engine::TweenManager tweens;
  std::vector<float> values(kTweens, 0.0f);
  // The last argument is the target that Kill looks for. Each float's address is its own target,
  // so one Kill concerns one tween.
  auto make = [&tweens](float* v) {
    tweens.To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 100.0f, v);
  };
  for (int i = 0; i < kTweens; ++i) make(&values[i]);
  int next = 0;
  for (auto _ : state) {
    float* v = &values[next];
    benchmark::DoNotOptimize(tweens.Kill(v));
    state.PauseTiming();
    make(v);  // its next tween, and the frame that sweeps the killed one
    // A zero step moves no tween forward, so none reaches its 100 s end and only Kill removes
    // them.
    tweens.Update(0.0f);
    // Goes through the slots in turn and wraps from 9,999 to 0; the slot just killed already has
    // its new tween by then.
    next = (next + 1) % kTweens;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TweenKillByTarget)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(benchsmoke::Count(5))
    ->DisplayAggregatesOnly(true);

}  // namespace
