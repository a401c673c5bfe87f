#pragma once
// A box-shaped collider on a GameObject: a centre and a size in the object's local space, carried by its
// Transform (position, rotation, scale) and tagged with the object's layer. While it is live (enabled and its
// object active in hierarchy) it is in the physics world, so the capsule query sees it.

#include <cstddef>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/physics/CapsuleBoxGeometry.h"
#include "engine/scene/Component.h"

namespace engine {

class BoxCollider : public Component {
 public:
  const glm::vec3& Center() const { return center_; }
  void SetCenter(const glm::vec3& center) { center_ = center; }
  const glm::vec3& Size() const { return size_; }
  void SetSize(const glm::vec3& size) { size_ = size; }

  // The layer of the collider's object.
  int Layer() const;
  // The box in world space: the centre through the transform, its rotation, and the size times the world scale
  // (a box cannot carry a shear, so a scaled parent rotated against its child is approximated by the scales).
  OrientedBox WorldBox() const;
  // The same box with its axes read from the transform's world matrix; what the queries use.
  BoxFrame WorldFrame() const;

  // Template fields: "center" and "size", arrays of 3 numbers.
  bool ReadFields(const nlohmann::json& fields, std::string& error) override;
  std::unique_ptr<Component> CopyFields() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics;
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
  std::size_t worldSlot_ = static_cast<std::size_t>(-1);  // place in the physics world
};

// Registers the physics component types with the component registry ("BoxCollider").
void RegisterPhysicsComponents();

}  // namespace engine
