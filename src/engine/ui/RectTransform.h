#pragma once
// The layout of a UI object inside its parent's rectangle. Anchors are fractions of the parent rectangle (min and
// max corner); with equal anchors the object keeps its size, with spread anchors it stretches with the parent.
// The pivot is the point of the object's own rectangle (fractions of its size) that sits at the anchor reference
// point plus the anchored position, and the point it scales and turns about.
//
//   size            = (anchorMax - anchorMin) * parentSize + sizeDelta
//   localPosition   = parentRect.min + parentSize * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//   rect (local)    = min -pivot * size, that size
//
// The object's Transform carries the result, so tweens and scripts may also move the Transform directly: the
// anchored position is read back from it whenever it changed behind the layout's back.

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Camera;

class RectTransform : public Component {
 public:
  glm::vec2 AnchorMin() const { return anchorMin_; }
  glm::vec2 AnchorMax() const { return anchorMax_; }
  glm::vec2 Pivot() const { return pivot_; }
  glm::vec2 SizeDelta() const { return sizeDelta_; }
  glm::vec2 AnchoredPosition() const;
  void SetAnchorMin(glm::vec2 anchor);
  void SetAnchorMax(glm::vec2 anchor);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 pivot);
  void SetSizeDelta(glm::vec2 sizeDelta);
  void SetAnchoredPosition(glm::vec2 position);

  // Edges relative to the anchors: offsetMin is the lower-left corner's offset from the lower-left anchor,
  // offsetMax the upper-right's from the upper-right anchor. Setting both to 0 with anchors (0,0)-(1,1) fills the
  // parent.
  glm::vec2 OffsetMin() const;
  glm::vec2 OffsetMax() const;
  void SetOffsetMin(glm::vec2 offset);
  void SetOffsetMax(glm::vec2 offset);
  // Anchors (0,0)-(1,1), zero offsets, local position 0 and scale 1: the object covers its parent.
  void StretchToParent();

  // The rectangle in local space (the pivot at the origin).
  UiRect Rect() const;
  glm::vec2 Size() const { return Rect().size; }
  // The parent's local rectangle (zero at the origin when the parent has no RectTransform).
  UiRect ParentRect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> WorldCorners() const;

  // Writes the layout to the Transform, then to every descendant's (after a parent changed size or a reparent).
  void ApplyLayout(bool recursive = true);

  bool ReadFields(const nlohmann::json& fields, std::string& error) override;

 protected:
  void Awake() override { ApplyLayout(false); }

 private:
  // Adopts a local position that someone else wrote to the Transform.
  void SyncFromTransform() const;
  void ApplyChildren();

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.0f};
  mutable glm::vec2 anchoredPosition_{0.0f};
  mutable glm::vec3 lastWritten_{0.0f};
  mutable bool written_ = false;
};

// Conversions between screen pixels (from the bottom-left) and rectangles. `camera` is the camera that draws the
// rectangle's canvas; nullptr for an overlay canvas, whose world units are screen pixels.
namespace RectTransformUtility {

// The point of the rectangle's plane under `screenPoint`, in the rectangle's local space. False when the view
// ray misses the plane (parallel to it or behind the camera).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera,
                                        glm::vec2& localPoint);
// The same point in world space.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera,
                                        glm::vec3& worldPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera);
// Where a world point appears on screen for that camera (an overlay canvas: x and y as they are).
glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);

}  // namespace RectTransformUtility

}  // namespace engine
