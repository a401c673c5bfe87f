#pragma once
// Draws one mesh with the object's transform. Template fields: "mesh" (a built-in shape name: "Box",
// "RoundedSlab", "Sphere", "Capsule", "Cylinder", "Cone", "Quad"), "material" and "properties" (see Renderer).

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh_(std::move(mesh)) { material_ = std::move(material); }

  const MeshPtr& GetMesh() const { return mesh_; }
  void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

  bool ReadFields(const nlohmann::json& fields, std::string& error) override;
  std::unique_ptr<Component> CopyFields() const override;
  void AppendDrawItems(std::vector<DrawItem>& items, const glm::vec3& cameraPosition,
                       const glm::vec3& cameraForward) override;

 private:
  MeshPtr mesh_;
};

}  // namespace engine
