#include "engine/render/Renderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/render/MaterialFile.h"

namespace engine {
namespace {

std::vector<Renderer*>& LiveList() {
  static std::vector<Renderer*> live;
  return live;
}

}  // namespace

Material* Renderer::GetMaterial() {
  if (!material_) return nullptr;
  if (!ownsInstance_) {
    material_ = material_->Clone();
    ownsInstance_ = true;
  }
  return material_.get();
}

const std::vector<Renderer*>& Renderer::Live() { return LiveList(); }

void Renderer::OnEnable() { LiveList().push_back(this); }

void Renderer::OnDisable() {
  auto& live = LiveList();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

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
