#pragma once
// The 3D scene the submission benchmarks draw: the in-run camera and a track of mesh renderers (4 meshes x 4
// shared materials in three lanes, half a unit apart).

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/scene/GameObject.h"

namespace benchscene {

// Returns the track's root; `renderers` (when given) receives the renderers in order.
inline engine::GameObject* BuildMeshTrack(int count, std::vector<engine::MeshRenderer*>* renderers = nullptr) {
  using namespace engine;
  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->GetTransform()->SetLocalPosition({0, 3.3f, -6});
  cameraObject->AddComponent<Camera>();
  std::vector<MaterialPtr> materials = {MakeMaterial("Gradient"), MakeMaterial("Lit"), MakeMaterial("Lit"),
                                        MakeMaterial("Gradient")};
  std::vector<MeshPtr> meshes = {BuiltinMesh("RoundedSlab"), BuiltinMesh("Sphere"), BuiltinMesh("Cone"),
                                 BuiltinMesh("Box")};
  GameObject* track = GameObject::Create("Track");
  for (int i = 0; i < count; ++i) {
    GameObject* object = GameObject::Create("m", track->GetTransform());
    object->GetTransform()->SetLocalPosition({(i % 3 - 1) * 1.2f, 0, i * 0.5f});
    auto* renderer = object->AddComponent<MeshRenderer>(meshes[i % 4], materials[(i / 4) % 4]);
    if (renderers) renderers->push_back(renderer);
  }
  return track;
}

}  // namespace benchscene
