/*
 * Keeps the scene hierarchy and works out world positions, rotations and scales from local ones.
 * Local setters store a value and call MarkDirty; world getters call Refresh, which brings the
 * ancestors up to date first and then caches the result. World setters convert into the parent's
 * space and go through the local setters. SetParent and SetSiblingIndex move the owning pointer of
 * an object between or within sibling lists, which belong to the parent or, for roots, to the
 * scene.
 */
#include "engine/scene/Transform.h"

#include <fmt/format.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "engine/base/Log.h"
#include "engine/scene/ComponentHooks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// fmod keeps the sign of its input, so -90 stays -90 and needs a turn added to become 270; 725
// becomes 5.
float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // Values a rounding error short of a full turn read as 0, so (0, 0, 0) survives a round trip.
  if (wrapped >= 360.0f - 1e-4f) wrapped = 0.0f;
  return wrapped;
}

// Gives translation * rotation * scale without two matrix products: each rotation column is scaled
// by its own axis and the position becomes the last column.
glm::mat4 Compose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  glm::mat3 r = glm::mat3_cast(rotation);
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(r[0] * scale.x, 0.0f);
  m[1] = glm::vec4(r[1] * scale.y, 0.0f);
  m[2] = glm::vec4(r[2] * scale.z, 0.0f);
  m[3] = glm::vec4(position, 1.0f);
  return m;
}

// Used for scales: an axis the parent flattens to about zero cannot be divided out, so the
// fallback stands in.
float SafeDivide(float value, float by, float fallback) { return std::fabs(by) > 1e-12f ? value / by : fallback; }

}  // namespace

glm::quat QuatFromEulerDegrees(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts on a vector first, which gives the order Z, X, Y.
  // EulerDegreesFromQuat relies on the same order, so change both together.
  return qy * qx * qz;
}

glm::vec3 EulerDegreesFromQuat(const glm::quat& rotation) {
  // R = Ry * Rx * Rz; glm matrices are column major, so R[row][col] is m[col][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // Rounding can push the entry slightly past 1, where asin would return NaN.
  float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y;
  float z;
  // The limit lies about 0.26 degrees from vertical. Beyond it, cos(x) is so small that both
  // arguments of each atan2 below nearly vanish and the angles become noise.
  if (std::fabs(sinX) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  // asin only yields -90 to 90, so the angles may differ from those set while the rotation is the
  // same: a pitch of 120 reads back as (60, 180, 180).
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

Transform::Transform(GameObject* owner) : owner_(owner) {}
Transform::~Transform() = default;

void Transform::SetLocalPosition(const glm::vec3& position) {
  localPosition_ = position;
  MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
  // Refresh and the inverse rotations expect a unit quaternion; without this, errors would build
  // up over repeated products.
  localRotation_ = glm::normalize(rotation);
  MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const { return EulerDegreesFromQuat(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEulerDegrees(degrees)); }

void Transform::SetLocalScale(const glm::vec3& scale) {
  localScale_ = scale;
  MarkDirty();
}

glm::vec3 Transform::Position() const {
  Refresh();
  return glm::vec3(localToWorld_[3]);
}

void Transform::SetPosition(const glm::vec3& position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const {
  Refresh();
  return worldRotation_;
}

void Transform::SetRotation(const glm::quat& rotation) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const { return EulerDegreesFromQuat(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }

glm::vec3 Transform::LossyScale() const {
  Refresh();
  return worldScale_;
}

// The reference points at the cache, so its contents change when a later Refresh recomputes it;
// copy it to keep a value.
const glm::mat4& Transform::LocalToWorldMatrix() const {
  Refresh();
  return localToWorld_;
}

// Inverted anew on each call, not cached. Needs a non-zero scale on each axis, since a flattened
// matrix has no inverse.
glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Only the rotation applies: position and scale are left out, so the length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(Rotation()) * world;
}

void Transform::MarkDirty() {
  // A dirty node's subtree is already dirty: a child is only refreshed after its parent.
  if (dirty_) return;
  dirty_ = true;
  // Reached only when the node goes from clean to dirty; a second change before a world value is
  // read does not report again.
  owner_->NoteChange();
  for (auto& child : children_) child->transform_.MarkDirty();
}

void Transform::Refresh() const {
  if (!dirty_) return;
  glm::mat4 local = Compose(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // The parent must be current before its cached matrix is read. This also keeps the rule
    // MarkDirty depends on, that no clean node sits under a dirty one.
    parent_->Refresh();
    // Both matrices are affine: multiply the 3x3 parts and carry the translation, a third of a full product.
    const glm::mat4& p = parent_->localToWorld_;
    glm::mat3 p3(p);
    localToWorld_[0] = glm::vec4(p3 * glm::vec3(local[0]), 0.0f);
    localToWorld_[1] = glm::vec4(p3 * glm::vec3(local[1]), 0.0f);
    localToWorld_[2] = glm::vec4(p3 * glm::vec3(local[2]), 0.0f);
    // With a parent at x = 10 and scale 2, a child at local x = 1 lands at 2 * 1 + 10 = 12.
    localToWorld_[3] = glm::vec4(p3 * localPosition_ + glm::vec3(p[3]), 1.0f);
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

// The answer depends on `parent_` and, for a root, on the owner's scene, so it must be asked again
// after either changes.
std::vector<std::unique_ptr<GameObject>>& Transform::SiblingList() const {
  return parent_ ? parent_->children_ : owner_->scene_->roots_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || owner_->destroying_) return;
  // IsChildOf is true for the node itself, so this also catches parenting under itself. A cycle
  // would make the walks up the parents endless.
  if (parent && parent->IsChildOf(this)) {
    Log::Error(fmt::format("scene: SetParent: {} cannot go under its own descendant {}", owner_->Name(),
                           parent->owner_->Name()));
    return;
  }
  // Taken before the move, because afterwards Refresh would work from the new parent.
  glm::vec3 worldPosition = Position();
  glm::quat worldRotation = Rotation();
  glm::vec3 worldScale = LossyScale();

  auto& from = SiblingList();
  std::unique_ptr<GameObject> self;
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it->get() == owner_) {
      // The pointer is moved out before the erase; erasing a slot that still owned the object
      // would destroy it.
      self = std::move(*it);
      from.erase(it);
      break;
    }
  }
  parent_ = parent;
  if (parent) owner_->scene_ = parent->owner_->scene_;
  SiblingList().push_back(std::move(self));

  // The fields are written directly because the marking below covers them all at once.
  if (worldPositionStays) {
    if (parent) {
      localPosition_ = parent->InverseTransformPoint(worldPosition);
      localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * worldRotation);
      glm::vec3 parentScale = parent->LossyScale();
      // A world scale of 6 under a parent scale of 3 gives a local scale of 2.
      localScale_ = {SafeDivide(worldScale.x, parentScale.x, localScale_.x),
                     SafeDivide(worldScale.y, parentScale.y, localScale_.y),
                     SafeDivide(worldScale.z, parentScale.z, localScale_.z)};
    } else {
      localPosition_ = worldPosition;
      localRotation_ = worldRotation;
      localScale_ = worldScale;
    }
  }
  dirty_ = false;  // force the subtree mark: the new parent may be clean while we were too
  MarkDirty();
  HookScope scope(owner_->scene_);
  // A root has no parent that could switch it off, so it counts as being under an active one.
  owner_->RefreshActive(parent ? parent->owner_->ActiveInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    Log::Error(
        fmt::format("scene: GetChild: index {} out of range on {} ({} children)", index, owner_->Name(), ChildCount()));
    return nullptr;
  }
  return &children_[static_cast<size_t>(index)]->transform_;
}

// Walks one name per step: "A/B" looks for A among the children, then B among A's. The first match
// in sibling order wins when names repeat. An empty path gives nullptr, not the node itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* node = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    // Without a slash the count is npos, which takes the rest of the path.
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& child : node->children_) {
      if (child->Name() == name) {
        next = &child->transform_;
        break;
      }
    }
    if (!next) return nullptr;
    node = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return node == this ? nullptr : const_cast<Transform*>(node);
}

int Transform::GetSiblingIndex() const {
  const auto& list = SiblingList();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == owner_) return static_cast<int>(i);
  }
  return 0;
}

// The index is the final position: moving A in [A, B, C, D] to 2 gives [B, C, A, D]. World values
// do not depend on sibling order, so nothing is marked dirty.
void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  int from = GetSiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto self = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* node = this; node; node = node->parent_) {
    if (node == ancestor) return true;
  }
  return false;
}

Transform* Transform::Root() {
  Transform* node = this;
  while (node->parent_) node = node->parent_;
  return node;
}

}  // namespace engine
