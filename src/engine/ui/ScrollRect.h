#pragma once
// A scroll view: dragging moves the content rectangle inside the viewport; on release it keeps moving with the
// drag's velocity and slows down (inertia), and an elastic view springs back when the content was pulled past an
// edge. Viewport and content can be switched at run time (one scroll view serving several tabs).
//
// Tick(dt) runs once per frame after the event system (UiSystem does it for every live scroll view).

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class RectTransform;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  RectTransform* Content() const { return content_; }
  void SetContent(RectTransform* content);
  // The viewport; the scroll view's own rectangle when none is set.
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* viewport);

  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool vertical) { vertical_ = vertical; }
  ScrollMovement MovementType() const { return movement_; }
  void SetMovementType(ScrollMovement movement) { movement_ = movement; }
  float Elasticity() const { return elasticity_; }
  void SetElasticity(float seconds) { elasticity_ = seconds; }
  bool Inertia() const { return inertia_; }
  void SetInertia(bool inertia) { inertia_ = inertia; }
  // Share of the velocity left after one second.
  float DecelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate) { decelerationRate_ = rate; }

  glm::vec2 Velocity() const { return velocity_; }
  void SetVelocity(glm::vec2 velocity) { velocity_ = velocity; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool IsDragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void Tick(float deltaTime);
  // A mouse wheel or touchpad over the view: moves the content by `notches` (positive y shows what lies above),
  // kWheelStep units each, held within the content's bounds and stopping any glide.
  void Scroll(glm::vec2 notches);
  static constexpr float kWheelStep = 120.0f;

  static const std::vector<ScrollRect*>& Live();
  bool ReadFields(const nlohmann::json& fields, std::string& error) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The move that brings the content (shifted by `delta`) back inside the viewport, per scrolling axis.
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  UiRect ContentBoundsInViewport() const;
  void SetContentPosition(glm::vec2 position);
  // Template references ("content", "viewport": paths below this object) resolve once the children exist.
  void ResolvePaths();

  RectTransform* content_ = nullptr;
  RectTransform* viewport_ = nullptr;
  std::string contentPath_;
  std::string viewportPath_;
  bool horizontal_ = true;
  bool vertical_ = true;
  ScrollMovement movement_ = ScrollMovement::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;

  bool dragging_ = false;
  glm::vec2 pointerStartLocal_{0.0f};
  glm::vec2 contentStart_{0.0f};
  glm::vec2 velocity_{0.0f};
  glm::vec2 previousPosition_{0.0f};
};

// A damped spring step toward `target` (critically damped, reaching it in about `smoothTime`).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace engine
