// CPU cost of submitting the 3D scene: 500 mesh renderers (4 meshes x 4 shared materials, a few with their own
// fading property block) collected per camera, sorted and cut into batches. Runs on the null device, so it
// measures the engine's own work, not the driver's; the GL timing under Mesa is printed by the render tests.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchTrack.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

void BM_SubmitFiveHundredMeshes(benchmark::State& state) {
  Scene::ResetActive();
  std::vector<MeshRenderer*> renderers;
  GameObject* track = benchscene::BuildMeshTrack(500, &renderers);
  for (size_t i = 0; i < renderers.size(); i += 100) {
    PropertyBlock fade;
    fade.SetFloat("_Alpha", 0.5f + static_cast<float>(i) * 0.0001f);
    renderers[i]->SetPropertyBlock(fade);
  }
  auto device = CreateNullDevice();
  SceneRenderer renderer(*device);
  float z = 0;
  for (auto _ : state) {
    // The track moves every frame, as in a run, so world matrices are recomputed.
    track->GetTransform()->SetLocalPosition({0, 0, z -= 0.01f});
    renderer.RenderFrame({720, 1560});
    benchmark::DoNotOptimize(renderer.Stats().drawCalls);
  }
  state.counters["draw_calls"] = renderer.Stats().drawCalls;
  state.counters["items"] = renderer.Stats().items;
  Scene::ResetActive();
}
BENCHMARK(BM_SubmitFiveHundredMeshes)->Unit(benchmark::kMillisecond);

}  // namespace
