#pragma once
// A ball's cat, built in code from its skin ("Cats/<skin>"): body, head, ears, eyes, tail, paws and accessory
// under the object, all on the cat material, plus the trail "tuowei". The body is the first mesh renderer below
// the object, so the material copy the run recolours ("_RimColor") is the body's; the other parts follow
// whatever material the body shows, so the whole cat takes the rim colour.
//
// Template: {"type": "CatModel", "skin": "Cat7"} next to an "Animator" with the controller "Cat" (CatClips.h).

#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "game/presentation/CatMeshes.h"
#include "game/presentation/CatSkin.h"

namespace engine {
class ParticleSystem;
}

namespace pawbeat {

class CatModel : public engine::Component {
 public:
  CatModel() = default;
  explicit CatModel(std::string skin) : skinName_(std::move(skin)) {}

  const std::string& SkinName() const { return skinName_; }
  const CatSkinPtr& Skin() const { return skin_; }
  // Rebuilds the parts for another skin (the animator returns to the rest pose first).
  void SetSkin(const std::string& skin);

  engine::MeshRenderer* Body() const { return body_; }
  engine::ParticleSystem* Trail() const { return trail_; }

  // "skin": the skin's name.
  bool ReadFields(const nlohmann::json& fields, std::string& error) override;

  // The component type for templates, the shared controller "Cat" and the cat materials.
  static void Register();

 protected:
  void Awake() override;

 private:
  void Build();
  void DestroyParts();

  std::string skinName_;
  CatSkinPtr skin_;
  std::shared_ptr<const CatMeshes> meshes_;  // keeps the skin's meshes shared while this cat shows them
  engine::MeshRenderer* body_ = nullptr;
  engine::ParticleSystem* trail_ = nullptr;
};

// A part of the cat: draws with the material its body renderer shows at the time.
class CatPartRenderer : public engine::MeshRenderer {
 public:
  CatPartRenderer(engine::MeshPtr mesh, engine::MaterialPtr material, engine::Renderer* body)
      : MeshRenderer(std::move(mesh), std::move(material)), body_(body) {}
  void AppendDrawItems(std::vector<engine::DrawItem>& items, const glm::vec3& cameraPosition,
                       const glm::vec3& cameraForward) override;

 private:
  engine::Renderer* body_;
};

}  // namespace pawbeat
