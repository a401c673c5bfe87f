/*
 * Keeps the ordered list of enabled renderers and handles the material and property overrides they
 * share as a base.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/OrderedLiveList.h"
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
  // Clones once; later calls return the same copy until SetSharedMaterial clears the flag.
  if (!ownsInstance_) {
    material_ = material_->Clone();
    ownsInstance_ = true;
  }
  return material_.get();
}

const std::vector<Renderer*>& Renderer::Live() { return LiveList().Items(); }

void Renderer::OnEnable() { LiveList().Add(this, liveSlot_); }

// Removal goes by the slot that OnEnable filled in, so the two calls must stay paired.
void Renderer::OnDisable() { LiveList().Remove(liveSlot_); }

bool Renderer::ReadMaterialFields(const nlohmann::json& fields, std::string& error) {
  if (auto it = fields.find("material"); it != fields.end()) {
    if (!it->is_string()) {
      error = "\"material\" must be a name";
      return false;
    }
    material_ = MaterialLibrary::Get(it->get<std::string>());
  }
  if (auto it = fields.find("properties"); it != fields.end()) return ReadPropertyValues(*it, overrides_, error);
  return true;
}

}  // namespace engine
