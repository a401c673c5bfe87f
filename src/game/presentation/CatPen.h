#pragma once
// The cat's food bowl "Cat_pen", built in code: the bowl is child 0, and children 1, 2 and 3 are three portions
// of kibble that fill it step by step (the daily challenge shows one per chest reached). Feet at y 0, about 0.5
// across, sized to stand beside a cat.
//
// Template: {"type": "CatPenModel"}.

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace pawbeat {

class CatPenModel : public engine::Component {
 public:
  static constexpr int kPortions = 3;

  // The component type for templates and the bowl's material.
  static void Register();

  // The shared meshes: the bowl and each portion (0..2).
  static engine::MeshPtr BowlMesh();
  static engine::MeshPtr PortionMesh(int portion);

 protected:
  void Awake() override;
};

}  // namespace pawbeat
