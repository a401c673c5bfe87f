/*
 * Works out a UI rectangle from anchors, pivot and size delta against the parent's rectangle, and
 * places the Transform to match. Rect is computed on demand up the chain of parents, while
 * ApplyLayout pushes positions down to the children. The Transform can also be moved directly:
 * lastWritten_ remembers the position layout last set, and SyncFromTransform adds any difference
 * to the anchored position. The utilities at the end convert between screen, world and local
 * points.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateFields.h"

namespace engine {

namespace {
// Looks at the direct parent only; a plain object in between cuts the chain.
const RectTransform* ParentRectTransform(const Component& self) {
  const Transform* parent = self.GetTransform() ? self.GetTransform()->Parent() : nullptr;
  return parent ? parent->GetGameObject()->GetComponent<RectTransform>() : nullptr;
}
}  // namespace

UiRect RectTransform::ParentRect() const {
  const RectTransform* parent = ParentRectTransform(*this);
  return parent ? parent->Rect() : UiRect{};
}

// The result is in local space with the pivot at the origin. With anchors 0 to 1, a parent 200
// wide, size delta -20 and pivot 0.5, the width is 180 and the left edge -90.
UiRect RectTransform::Rect() const {
  const glm::vec2 parentSize = ParentRect().size;
  const glm::vec2 size = (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
  return UiRect{-pivot_ * size, size};
}

void RectTransform::SyncFromTransform() const {
  const Transform* transform = GetTransform();
  // Before the first layout there is no written position to compare with.
  if (transform == nullptr || !written_) return;
  const glm::vec3 local = transform->LocalPosition();
  if (local == lastWritten_) return;
  const glm::vec2 delta = glm::vec2(local) - glm::vec2(lastWritten_);
  // If layout wrote x = 30 and the Transform is now at 45, the anchored x grows by 15.
  anchoredPosition_ += delta;
  lastWritten_ = local;
}

glm::vec2 RectTransform::AnchoredPosition() const {
  SyncFromTransform();
  return anchoredPosition_;
}

void RectTransform::ApplyLayout(bool recursive) {
  Transform* transform = GetTransform();
  if (transform == nullptr) return;
  // Must come before the position is written, or a direct move of the Transform would be lost.
  SyncFromTransform();
  const UiRect parent = ParentRect();
  // The reference is the point between the anchors at the pivot's fraction. For a parent from -100
  // to 100, anchors 0 to 1 with pivot 0.5 give 0; both anchors at 1 give 100.
  const glm::vec2 reference = parent.min + parent.size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
  // Layout decides x and y only; z stays as the Transform has it.
  const glm::vec3 local(reference + anchoredPosition_, transform->LocalPosition().z);
  if (local != transform->LocalPosition()) transform->SetLocalPosition(local);
  lastWritten_ = local;
  written_ = true;
  if (recursive) ApplyChildren();
}

void RectTransform::ApplyChildren() {
  Transform* transform = GetTransform();
  for (int i = 0; i < transform->ChildCount(); ++i) {
    Transform* child = transform->GetChild(i);
    // A child without a RectTransform is skipped together with everything below it.
    if (auto* rect = child->GetGameObject()->GetComponent<RectTransform>()) rect->ApplyLayout(true);
  }
}

// The anchored position and size delta stay as they are, so changing an anchor can move or resize
// the rectangle.
void RectTransform::SetAnchorMin(glm::vec2 anchor) {
  anchorMin_ = anchor;
  ApplyLayout();
}
void RectTransform::SetAnchorMax(glm::vec2 anchor) {
  anchorMax_ = anchor;
  ApplyLayout();
}
// Both anchors change before the one layout, so children never see a half-changed pair.
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  ApplyLayout();
}
void RectTransform::SetPivot(glm::vec2 pivot) {
  pivot_ = pivot;
  ApplyLayout();
}
void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
  sizeDelta_ = sizeDelta;
  ApplyLayout();
}
void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  // Takes in a pending direct move first; otherwise the sync inside ApplyLayout would add it to
  // the new position.
  SyncFromTransform();
  anchoredPosition_ = position;
  ApplyLayout(false);  // a move changes no child's parent rectangle
}

// Offsets run from the anchors to the corners: OffsetMin from anchorMin to the bottom-left,
// OffsetMax from anchorMax to the top-right.
glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

// Moves the bottom-left corner and leaves the top-right in place. With size delta 100, position 0
// and pivot 0.5, changing the offset from -50 to -30 gives size delta 80 and position 10, so
// OffsetMax is still 50.
void RectTransform::SetOffsetMin(glm::vec2 offset) {
  const glm::vec2 change = offset - OffsetMin();
  sizeDelta_ -= change;
  anchoredPosition_ += change * (glm::vec2(1.0f) - pivot_);
  ApplyLayout();
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
  const glm::vec2 change = offset - OffsetMax();
  sizeDelta_ += change;
  // The pivot's share of the growth keeps OffsetMin unchanged.
  anchoredPosition_ += change * pivot_;
  ApplyLayout();
}

void RectTransform::StretchToParent() {
  if (Transform* transform = GetTransform()) {
    transform->SetLocalPosition(glm::vec3(0.0f));
    transform->SetLocalScale(glm::vec3(1.0f));
  }
  // Absorbs the reset to zero above, so that ApplyLayout does not add it to the cleared anchored
  // position.
  SyncFromTransform();
  anchorMin_ = glm::vec2(0.0f);
  anchorMax_ = glm::vec2(1.0f);
  sizeDelta_ = glm::vec2(0.0f);
  anchoredPosition_ = glm::vec2(0.0f);
  ApplyLayout();
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
  const UiRect r = Rect();
  const glm::vec2 lo = r.min, hi = r.Max();
  const Transform* t = GetTransform();
  // Order: bottom-left, top-left, top-right, bottom-right.
  return {t->TransformPoint({lo.x, lo.y, 0}), t->TransformPoint({lo.x, hi.y, 0}), t->TransformPoint({hi.x, hi.y, 0}),
          t->TransformPoint({hi.x, lo.y, 0})};
}

bool RectTransform::ReadFields(const nlohmann::json& fields, std::string& error) {
  // Reading stops at the first bad field, with earlier ones already stored; the Transform follows
  // at the next ApplyLayout.
  if (!fields::ReadVec2(fields, "anchorMin", anchorMin_, error) ||
      !fields::ReadVec2(fields, "anchorMax", anchorMax_, error) || !fields::ReadVec2(fields, "pivot", pivot_, error) ||
      !fields::ReadVec2(fields, "sizeDelta", sizeDelta_, error) ||
      !fields::ReadVec2(fields, "anchoredPosition", anchoredPosition_, error)) {
    return false;
  }
  written_ = false;  // the template's position is the anchored one
  return true;
}

namespace RectTransformUtility {

// Intersects the ray through the screen point with the rectangle's plane, ignoring its edges.
// Without a camera, screen pixels serve as world x and y and the ray runs along z. On failure
// worldPoint is left untouched.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera,
                                        glm::vec3& worldPoint) {
  const Transform* t = rect.GetTransform();
  glm::vec3 origin, direction;
  if (camera == nullptr) {
    origin = glm::vec3(screenPoint, -1.0f);
    direction = glm::vec3(0, 0, 1);
  } else {
    origin = camera->ScreenToWorldPoint(glm::vec3(screenPoint, camera->GetProjection().nearClip));
    // A second point one unit deeper gives the ray's direction.
    const glm::vec3 far = camera->ScreenToWorldPoint(glm::vec3(screenPoint, camera->GetProjection().nearClip + 1.0f));
    direction = far - origin;
  }
  const glm::vec3 normal = t->TransformDirection({0, 0, 1});
  const glm::vec3 planePoint = t->Position();
  const float denom = glm::dot(normal, direction);
  // The ray runs along the plane, so there is no single hit.
  if (std::fabs(denom) < 1e-8f) return false;
  const float distance = glm::dot(planePoint - origin, normal) / denom;
  // With a camera, a plane behind the ray's start is no hit; without one, it may lie on either
  // side.
  if (camera != nullptr && distance < 0.0f) return false;
  worldPoint = origin + direction * distance;
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera,
                                        glm::vec2& localPoint) {
  glm::vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  // Local space has the pivot at its origin, as Rect() does, so the two can be compared directly.
  localPoint = glm::vec2(rect.GetTransform()->InverseTransformPoint(world));
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera) {
  glm::vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.Rect().Contains(local);
}

glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
  return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(world);
}

}  // namespace RectTransformUtility

}  // namespace engine
