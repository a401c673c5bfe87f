// The ball cats' costs: building one skin's meshes (the first cat of a skin pays it), making a cat from its
// template once the meshes exist (what a ball change costs), and the animator pose of a held hop per frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameReset.h"
#include "game/presentation/CatMeshes.h"
#include "game/presentation/CatSkin.h"

namespace {

namespace fs = std::filesystem;

void Prepare() {
  pawbeat::GameReset::ResetAll();
  pawbeat::RegisterComponentTypes();
  engine::Log::SetEcho(false);
  std::error_code ec;
  engine::Resources::SetRoot((fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets").string());
}

void BM_CatSkinMeshes(benchmark::State& state) {
  Prepare();
  int triangles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    pawbeat::GameReset::ResetAll();  // empties the mesh cache
    pawbeat::CatSkinPtr skin = pawbeat::CatSkins::Get("Cat28");
    state.ResumeTiming();
    const std::shared_ptr<const pawbeat::CatMeshes> held = pawbeat::MeshesForSkin(skin);
    const pawbeat::CatMeshes& meshes = *held;
    benchmark::DoNotOptimize(meshes.body.get());
    triangles = meshes.body->TriangleCount() + meshes.head->TriangleCount() + meshes.tail->TriangleCount();
  }
  state.counters["body+head+tail triangles"] = triangles;
  pawbeat::GameReset::ResetAll();
}
BENCHMARK(BM_CatSkinMeshes)->Unit(benchmark::kMillisecond);

void BM_CatFromTemplate(benchmark::State& state) {
  Prepare();
  // The skin's meshes built and held, as while another cat of that skin is on show.
  const std::shared_ptr<const pawbeat::CatMeshes> held = pawbeat::MeshesForSkin(pawbeat::CatSkins::Get("Cat28"));
  int renderers = 0;
  for (auto _ : state) {
    engine::GameObject* cat = engine::Templates::Instantiate("Prefab/Player/Cat28");
    renderers = static_cast<int>(cat->GetComponentsInChildren<engine::MeshRenderer>().size());
    engine::GameObject::DestroyImmediate(cat);
  }
  state.counters["mesh renderers"] = renderers;
  pawbeat::GameReset::ResetAll();
}
BENCHMARK(BM_CatFromTemplate)->Unit(benchmark::kMicrosecond);

void BM_CatHeldHopPose(benchmark::State& state) {
  Prepare();
  engine::GameObject* cat = engine::Templates::Instantiate("Prefab/Player/Cat1");
  auto* animator = cat->GetComponent<engine::Animator>();
  float progress = 0.0f;
  for (auto _ : state) {
    // What the run does every frame of a hop.
    animator->Rebind();
    animator->SetSpeed(0.0f);
    animator->Play("Jump", 0, progress);
    animator->Step(1.0f / 60.0f);
    progress = progress >= 1.0f ? 0.0f : progress + 0.02f;
  }
  pawbeat::GameReset::ResetAll();
}
BENCHMARK(BM_CatHeldHopPose)->Unit(benchmark::kMicrosecond);

}  // namespace
