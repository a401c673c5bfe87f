/*
 * Turns template fields into a mesh and a material, and hands the frame a draw item pointing at
 * them. The item holds raw pointers, so this renderer must keep its mesh, material and overrides
 * until drawing is done.
 */
#include "engine/render/MeshRenderer.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/render/MeshShapes.h"
#include "engine/scene/Transform.h"

namespace engine {

bool MeshRenderer::ReadFields(const nlohmann::json& fields, std::string& error) {
  if (auto it = fields.find("mesh"); it != fields.end()) {
    if (!it->is_string()) {
      error = "\"mesh\" must be a shape name";
      return false;
    }
    mesh_ = BuiltinMesh(it->get<std::string>());
    if (!mesh_) {
      error = "unknown mesh " + it->get<std::string>();
      return false;
    }
  }
  return ReadMaterialFields(fields, error);
}

std::unique_ptr<Component> MeshRenderer::CopyFields() const {
  auto copy = std::make_unique<MeshRenderer>();
  copy->mesh_ = mesh_;  // the built-in shapes are shared and never change
  if (!CopyMaterialFieldsTo(*copy)) return nullptr;
  return copy;
}

void MeshRenderer::AppendDrawItems(std::vector<DrawItem>& items, const glm::vec3& cameraPosition,
                                   const glm::vec3& cameraForward) {
  if (!mesh_ || !material_) return;
  DrawItem item;
  item.mesh = mesh_.get();
  item.material = material_.get();
  item.overrides = overrides_.IsEmpty() ? nullptr : &overrides_;
  item.model = GetTransform()->LocalToWorldMatrix();
  // Column 3 of the matrix is the object's position. The dot product keeps only the distance along
  // the view direction, so it is negative behind the camera.
  item.viewDepth = glm::dot(glm::vec3(item.model[3]) - cameraPosition, cameraForward);
  items.push_back(item);
}

}  // namespace engine
