/*
 * Derives the collider's world-space box from its local centre and size each time it is asked, so
 * a moved or rescaled object needs no update call here. Without a transform the local values stand
 * as world values. Enabling hands the collider to the physics world, and disabling or destroying
 * it takes it out again.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateFields.h"

namespace engine {

int BoxCollider::Layer() const { return GetGameObject() ? GetGameObject()->Layer() : 0; }

OrientedBox BoxCollider::WorldBox() const {
  OrientedBox box;
  const Transform* transform = GetTransform();
  if (!transform) {
    box.center = center_;
    box.halfExtents = glm::abs(size_) * 0.5f;
    return box;
  }
  box.center = transform->TransformPoint(center_);
  box.rotation = transform->Rotation();
  // The absolute value keeps half extents non-negative under a mirrored scale or a negative size:
  // size 2 at scale -3 gives 3.
  box.halfExtents = glm::abs(size_ * transform->LossyScale()) * 0.5f;
  return box;
}

BoxFrame BoxCollider::WorldFrame() const {
  BoxFrame frame;
  const Transform* transform = GetTransform();
  if (!transform) {
    frame.center = center_;
    frame.halfExtents = glm::abs(size_) * 0.5f;
    return frame;
  }
  // Each column of the world matrix is a box axis times the world scale along it; a zero scale leaves the
  // unrotated axis in place, since the box is flat along it anyway.
  const glm::mat4& m = transform->LocalToWorldMatrix();
  frame.center = glm::vec3(m * glm::vec4(center_, 1.0f));
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 column(m[i]);
    const float length = glm::length(column);
    if (length > 0.0f) frame.axes[i] = column / length;
    frame.halfExtents[i] = std::abs(size_[i]) * length * 0.5f;
  }
  return frame;
}

bool BoxCollider::ReadFields(const nlohmann::json& fields, std::string& error) {
  // The && stops at the first failure, so a refused centre leaves size unread and its error
  // message in place.
  return fields::ReadVec3(fields, "center", center_, error) && fields::ReadVec3(fields, "size", size_, error);
}

std::unique_ptr<Component> BoxCollider::CopyFields() const {
  auto copy = std::make_unique<BoxCollider>();
  // The copy's worldSlot_ keeps its initial value, because the slot names the original's own place
  // in the physics world.
  copy->center_ = center_;
  copy->size_ = size_;
  return copy;
}

void BoxCollider::OnEnable() { Physics::Add(this); }
void BoxCollider::OnDisable() { Physics::Remove(this); }
void BoxCollider::OnDestroy() { Physics::Remove(this); }

void RegisterPhysicsComponents() { ComponentRegistry::Register<BoxCollider>("BoxCollider"); }

}  // namespace engine
