#pragma once
// Base of every component that draws: mesh renderers now, particle systems and trails later. Live renderers
// (enabled, on an active object) are listed for the scene renderer; each one appends its draw items for a camera.
// Materials: `SharedMaterial` is the one of its kind that many renderers show; `GetMaterial` gives this renderer
// its own copy on first use (recolouring it touches no other renderer); a PropertyBlock overrides single
// properties without a copy (a tile's "_Alpha" fade).

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer : public Component {
 public:
  const MaterialPtr& SharedMaterial() const { return material_; }
  void SetSharedMaterial(MaterialPtr material) {
    material_ = std::move(material);
    ownsInstance_ = false;
  }
  // This renderer's own instance of its material (made from the shared one on the first call).
  Material* GetMaterial();

  // Copies in and out, so a caller may keep and reuse one block for many renderers.
  void SetPropertyBlock(const PropertyBlock& block) { overrides_ = block; }
  void GetPropertyBlock(PropertyBlock& block) const { block = overrides_; }
  const PropertyBlock& Overrides() const { return overrides_; }

  // Every live renderer, in the order they became live.
  static const std::vector<Renderer*>& Live();

  // Appends what this renderer draws; `cameraPosition` and `cameraForward` let it sort or face the camera.
  virtual void AppendDrawItems(std::vector<DrawItem>& items, const glm::vec3& cameraPosition,
                               const glm::vec3& cameraForward) = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Reads "material" (a MaterialLibrary name) and "properties" (values as MaterialFile.h describes).
  bool ReadMaterialFields(const nlohmann::json& fields, std::string& error);
  // Gives `copy` what ReadMaterialFields gave this one. The material is looked up by its name again, as reading
  // the fields would, so a copy follows the library as it stands now. False when the properties name textures,
  // which only a fresh read looks up again: such a renderer is not copied.
  bool CopyMaterialFieldsTo(Renderer& copy) const;

  MaterialPtr material_;
  bool ownsInstance_ = false;
  PropertyBlock overrides_;

 private:
  std::optional<std::string> materialField_;  // the "material" name the fields gave, for CopyMaterialFieldsTo
  bool fieldsNameTextures_ = false;
  std::size_t liveSlot_ = static_cast<std::size_t>(-1);  // place in the live list
};

}  // namespace engine
