/*
 * Keeps the list of live renderers and settles which material each one draws with. The enable and
 * disable hooks add and remove a renderer through its slot in the list. Material fields from a
 * template are kept by name as well as resolved, so that a copy can look its material up again.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/OrderedLiveList.h"
#include "engine/render/ColorParse.h"
#include "engine/render/MaterialFile.h"

namespace engine {
namespace {

OrderedLiveList<Renderer>& LiveList() {
  static OrderedLiveList<Renderer> live;
  return live;
}

}  // namespace

Material* Renderer::GetMaterial() {
  if (!material_) return nullptr;
  // A later SetSharedMaterial resets the flag, so the next call clones that material in its turn.
  if (!ownsInstance_) {
    material_ = material_->Clone();
    ownsInstance_ = true;
  }
  return material_.get();
}

const std::vector<Renderer*>& Renderer::Live() { return LiveList().Items(); }

void Renderer::OnEnable() { LiveList().Add(this, liveSlot_); }

void Renderer::OnDisable() { LiveList().Remove(liveSlot_); }

bool Renderer::ReadMaterialFields(const nlohmann::json& fields, std::string& error) {
  if (auto it = fields.find("material"); it != fields.end()) {
    if (!it->is_string()) {
      error = "\"material\" must be a name";
      return false;
    }
    materialField_ = it->get<std::string>();
    material_ = MaterialLibrary::Get(*materialField_);
  }
  if (auto it = fields.find("properties"); it != fields.end()) {
    if (!ReadPropertyValues(*it, overrides_, error)) return false;
    for (const auto& [name, value] : it->items()) {
      // A string that is no colour counts as a texture name. One is enough: the flag stays set and
      // CopyMaterialFieldsTo refuses from then on.
      fieldsNameTextures_ = fieldsNameTextures_ || (value.is_string() && !ParseColorField(value));
    }
  }
  return true;
}

bool Renderer::CopyMaterialFieldsTo(Renderer& copy) const {
  if (fieldsNameTextures_) return false;
  copy.materialField_ = materialField_;
  if (materialField_) copy.material_ = MaterialLibrary::Get(*materialField_);
  copy.overrides_ = overrides_;
  return true;
}

}  // namespace engine
