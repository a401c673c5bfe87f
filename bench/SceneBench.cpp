// Scene-graph costs: moving many objects and reading their world values back, as a frame of a run does.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

// N objects under 20 track parents; every frame moves each object, moves the parents, then reads every world
// position (the renderer's and the physics query's view).
void BM_SceneMoveAndReadWorld(benchmark::State& state) {
  engine::Scene::ResetActive();
  const int count = static_cast<int>(state.range(0));
  std::vector<engine::Transform*> parents;
  std::vector<engine::Transform*> objects;
  for (int p = 0; p < 20; ++p) parents.push_back(engine::GameObject::Create("Parent")->GetTransform());
  for (int i = 0; i < count; ++i) {
    engine::GameObject* object = engine::GameObject::Create("Tile", parents[static_cast<size_t>(i % 20)]);
    object->GetTransform()->SetLocalEulerAngles({0, 10.0f * static_cast<float>(i % 36), 0});
    objects.push_back(object->GetTransform());
  }
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.016f;
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->SetLocalPosition({static_cast<float>(i % 7), 0, t});
    for (auto* parent : parents) parent->SetPosition({0, 0, t});
    float sum = 0.0f;
    for (auto* object : objects) sum += object->Position().z;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * count);
  engine::Scene::ResetActive();
}
BENCHMARK(BM_SceneMoveAndReadWorld)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// World positions read again without any change: the cached path.
void BM_SceneReadCachedWorld(benchmark::State& state) {
  engine::Scene::ResetActive();
  engine::Transform* parent = engine::GameObject::Create("Parent")->GetTransform();
  std::vector<engine::Transform*> objects;
  for (int i = 0; i < 5000; ++i) objects.push_back(engine::GameObject::Create("Tile", parent)->GetTransform());
  for (auto _ : state) {
    float sum = 0.0f;
    for (auto* object : objects) sum += object->Position().x;
    benchmark::DoNotOptimize(sum);
  }
  engine::Scene::ResetActive();
}
BENCHMARK(BM_SceneReadCachedWorld)->Unit(benchmark::kMicrosecond);

// Instantiating and destroying a small object tree.
void BM_SceneCreateDestroy(benchmark::State& state) {
  engine::Scene::ResetActive();
  for (auto _ : state) {
    engine::GameObject* root = engine::GameObject::Create("Block");
    for (int i = 0; i < 4; ++i) engine::GameObject::Create("Part", root->GetTransform());
    engine::GameObject::DestroyImmediate(root);
  }
  engine::Scene::ResetActive();
}
BENCHMARK(BM_SceneCreateDestroy);

}  // namespace
