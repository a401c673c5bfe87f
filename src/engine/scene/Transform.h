#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the node of the scene hierarchy: a
// transform owns the GameObjects of its children, in sibling order. World values are cached and recomputed
// lazily; changing a local value marks the node and its subtree dirty (a dirty node's subtree is always dirty, so
// marking stops early). Euler angles are degrees applied Z, then X, then Y (yaw over pitch over roll), read back in
// [0, 360). The world is x right, y up, z forward.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner);
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* GetGameObject() const { return owner_; }

  // --- local values (relative to the parent) ---
  const glm::vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& position);
  const glm::quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& rotation);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& scale);

  // --- world values ---
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& position);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& rotation);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  // World scale as the product of the local scales up the chain (exact unless a rotated parent is scaled
  // unevenly, where no single vector can describe the skew).
  glm::vec3 LossyScale() const;
  const glm::mat4& LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;

  // Unit axes of the world rotation.
  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
  void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }

  // --- hierarchy ---
  Transform* Parent() const { return parent_; }
  // Moves the object under `parent` (nullptr: a root of its scene) as the last child. With worldPositionStays the
  // world position, rotation and scale are kept and the local values recomputed; otherwise the local values are
  // kept. Parenting under itself or a descendant is refused with an error line.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // nullptr (and an error line) when the index is out of range.
  Transform* GetChild(int index) const;
  // Direct child named `name`, or a descendant by a relative path "A/B/C"; inactive objects are found too.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  // Clamped to [0, siblings - 1], like every sibling index.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  Transform* Root();

 private:
  friend class GameObject;
  friend class Scene;

  void MarkDirty();
  void Refresh() const;
  std::vector<std::unique_ptr<GameObject>>& SiblingList() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};

  mutable bool dirty_ = true;
  mutable glm::mat4 localToWorld_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldScale_{1.0f};
};

// Euler degrees (Z, then X, then Y) to a quaternion and back, angles read back in [0, 360).
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 EulerDegreesFromQuat(const glm::quat& rotation);

}  // namespace engine
