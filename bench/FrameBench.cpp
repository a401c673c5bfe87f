// Frame-cost benchmarks of the engine spine.
#include <benchmark/benchmark.h>

#include "engine/base/CallbackList.h"

namespace {

void BM_CallbackListInvoke(benchmark::State& state) {
  engine::CallbackList<void()> list;
  int n = 0;
  for (int i = 0; i < 16; ++i) list.Add(engine::Delegate<void()>::FromCallable([&n] { ++n; }));
  for (auto _ : state) list.Invoke();
  benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_CallbackListInvoke);

}  // namespace
