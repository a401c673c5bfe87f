// CPU cost of submitting the 3D scene: 500 mesh renderers (4 meshes x 4 shared materials, a few with their own
// fading property block) collected per camera, sorted and cut into batches. Runs on the null device, so it
// measures the engine's own work, not the driver's; the GL timing under Mesa is printed by the render tests.
#include <benchmark/benchmark.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

void BM_SubmitFiveHundredMeshes(benchmark::State& state) {
  Scene::ResetActive();
  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->GetTransform()->SetLocalPosition({0, 3.3f, -6});
  cameraObject->AddComponent<Camera>();
  std::vector<MaterialPtr> materials = {MakeMaterial("Gradient"), MakeMaterial("Lit"), MakeMaterial("Lit"),
                                        MakeMaterial("Gradient")};
  std::vector<MeshPtr> meshes = {BuiltinMesh("RoundedSlab"), BuiltinMesh("Sphere"), BuiltinMesh("Cone"),
                                 BuiltinMesh("Box")};
  GameObject* track = GameObject::Create("Track");
  for (int i = 0; i < 500; ++i) {
    GameObject* object = GameObject::Create("m", track->GetTransform());
    object->GetTransform()->SetLocalPosition({(i % 3 - 1) * 1.2f, 0, i * 0.5f});
    auto* renderer = object->AddComponent<MeshRenderer>(meshes[i % 4], materials[(i / 4) % 4]);
    if (i % 100 == 0) {
      PropertyBlock fade;
      fade.SetFloat("_Alpha", 0.5f + i * 0.0001f);
      renderer->SetPropertyBlock(fade);
    }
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
