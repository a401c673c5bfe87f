/*
 * Moves a content rectangle inside a viewport by drags, wheel notches and its own momentum. The
 * drag handlers place the content relative to where the drag began; Tick measures its speed
 * meanwhile and, after release, lets it glide or springs it back to the edge. CalculateOffset
 * supplies the edge correction for all of these, and SetContentPosition alone writes the result,
 * so a locked axis stays put. Content and viewport given as paths are looked up by ResolvePaths
 * before they are needed.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<ScrollRect*>& LiveList() {
  static std::vector<ScrollRect*> live;
  return live;
}

// How far a pulled edge follows the pointer: less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
  // Approaches viewSize as the pull grows and keeps the pull's sign. In a 400 unit view a pull of
  // 100 gives 100 * 0.55 / 400 = 0.1375, then (1 - 1 / 1.1375) * 400, about 48.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) and stays between 0 and 1 for x >= 0, so a long frame shrinks the
  // distance instead of blowing it up.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = (result - target) / std::max(deltaTime, 1e-6f);
  }
  return result;
}

// Hands out the list itself, not a copy: enabling or disabling a view while looping over it
// changes the vector under the loop.
const std::vector<ScrollRect*>& ScrollRect::Live() { return LiveList(); }

void ScrollRect::OnEnable() { LiveList().push_back(this); }

void ScrollRect::OnDisable() {
  auto& live = LiveList();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  dragging_ = false;
  velocity_ = glm::vec2(0.0f);
}

RectTransform* ScrollRect::Viewport() const { return viewport_ ? viewport_ : GetComponent<RectTransform>(); }

// Ends the drag, whose start points belong to the old content, and takes over the new content's
// position so the switch isn't measured as speed.
void ScrollRect::SetContent(RectTransform* content) {
  content_ = content;
  velocity_ = glm::vec2(0.0f);
  dragging_ = false;
  if (content_) previousPosition_ = content_->AnchoredPosition();
}

void ScrollRect::SetViewport(RectTransform* viewport) {
  viewport_ = viewport;
  dragging_ = false;
}

// Needs content_ to be set; CalculateOffset checks that first. Taking the extremes of all four
// corners also covers content that is scaled or turned against the viewport.
UiRect ScrollRect::ContentBoundsInViewport() const {
  const RectTransform* view = Viewport();
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const glm::vec3& corner : content_->WorldCorners()) {
    const glm::vec2 p(view->GetTransform()->InverseTransformPoint(corner));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  UiRect bounds{lo, hi - lo};
  // Content smaller than the view counts as view-sized around its pivot, so it rests at the pivot's side.
  const UiRect viewRect = view->Rect();
  const glm::vec2 pivot = content_->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float missing = viewRect.size[axis] - bounds.size[axis];
    if (missing > 0.0f) {
      // Content 100 high in a view 400 high misses 300: with pivot y 1 the bounds grow down by 300
      // and the top stays, with pivot y 0 they grow upwards.
      bounds.min[axis] -= missing * pivot[axis];
      bounds.size[axis] = viewRect.size[axis];
    }
  }
  return bounds;
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0.0f);
  if (content_ == nullptr || movement_ == ScrollMovement::Unrestricted) return offset;
  const UiRect view = Viewport()->Rect();
  const UiRect content = ContentBoundsInViewport();
  const bool scrolls[2] = {horizontal_, vertical_};
  for (int axis = 0; axis < 2; ++axis) {
    if (!scrolls[axis]) continue;
    const float lo = content.min[axis] + delta[axis], hi = content.Max()[axis] + delta[axis];
    const float maxOffset = view.Max()[axis] - hi, minOffset = view.min[axis] - lo;
    // The bounds are at least view-sized, so a gap opens on one side at a time. View 0 to 400 with
    // content 50 to 650 gives minOffset -50, the move back to the edge. The slack of 0.001 ignores
    // rounding noise.
    if (minOffset < -0.001f) {
      offset[axis] = minOffset;
    } else if (maxOffset > 0.001f) {
      offset[axis] = maxOffset;
    }
  }
  return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
  const glm::vec2 current = content_->AnchoredPosition();
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (position != current) content_->SetAnchoredPosition(position);
}

void ScrollRect::ResolvePaths() {
  const auto find = [this](std::string& path) -> RectTransform* {
    if (path.empty()) return nullptr;
    Transform* found = GetTransform()->Find(path);
    // Cleared even when nothing is found, so the search runs once; without a viewport the scroll
    // view's own rectangle serves.
    path.clear();
    return found ? found->GetGameObject()->GetComponent<RectTransform>() : nullptr;
  };
  if (!contentPath_.empty()) SetContent(find(contentPath_));
  if (!viewportPath_.empty()) SetViewport(find(viewportPath_));
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  ResolvePaths();
  if (content_ == nullptr || !IsActiveAndEnabled()) return;
  glm::vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*Viewport(), data.position, data.pressEventCamera,
                                                                local)) {
    return;
  }
  // OnDrag works from both start points and the total movement; adding up steps would let the
  // rubber band's shortening pile up.
  pointerStartLocal_ = local;
  contentStart_ = content_->AnchoredPosition();
  velocity_ = glm::vec2(0.0f);
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || content_ == nullptr) return;
  glm::vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*Viewport(), data.position, data.pressEventCamera,
                                                                local)) {
    return;
  }
  glm::vec2 position = contentStart_ + (local - pointerStartLocal_);
  const glm::vec2 offset = CalculateOffset(position - content_->AnchoredPosition());
  position += offset;
  if (movement_ == ScrollMovement::Elastic) {
    const glm::vec2 viewSize = Viewport()->Rect().size;
    for (int axis = 0; axis < 2; ++axis) {
      // The position sits on the edge by now; stepping back against the offset lets the content
      // stick out by the damped amount, about 48 for a pull of 100 in a 400 unit view.
      if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
    }
  }
  SetContentPosition(position);
}

// velocity_ stays as Tick last measured it and starts the glide.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::Scroll(glm::vec2 notches) {
  ResolvePaths();
  if (content_ == nullptr || dragging_ || !IsActiveAndEnabled()) return;
  // A view that only scrolls sideways takes the wheel's usual up and down as left and right.
  glm::vec2 delta(-notches.x, -notches.y);
  // One notch up (y = 1) becomes +120 in x: the content moves right and shows what lies to its
  // left.
  if (horizontal_ && !vertical_ && notches.x == 0.0f) delta = glm::vec2(notches.y, 0.0f);
  glm::vec2 position = content_->AnchoredPosition() + delta * kWheelStep;
  if (movement_ != ScrollMovement::Unrestricted) position += CalculateOffset(position - content_->AnchoredPosition());
  velocity_ = glm::vec2(0.0f);
  SetContentPosition(position);
  previousPosition_ = content_->AnchoredPosition();
}

void ScrollRect::Tick(float deltaTime) {
  ResolvePaths();
  if (content_ == nullptr || deltaTime <= 0.0f) return;
  const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
  if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
    glm::vec2 position = content_->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movement_ == ScrollMovement::Elastic && offset[axis] != 0.0f) {
        float speed = velocity_[axis];
        position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity_, deltaTime);
        if (std::fabs(speed) < 1.0f) speed = 0.0f;
        velocity_[axis] = speed;
      } else if (inertia_) {
        // The power of deltaTime makes the slowdown independent of the frame rate: at 0.135 a
        // speed of 1000 falls to about 367 in half a second.
        velocity_[axis] *= std::pow(decelerationRate_, deltaTime);
        if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
        position[axis] += velocity_[axis] * deltaTime;
      } else {
        velocity_[axis] = 0.0f;
      }
    }
    if (movement_ == ScrollMovement::Clamped) {
      position += CalculateOffset(position - content_->AnchoredPosition());
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia_) {
    const glm::vec2 now = content_->AnchoredPosition();
    const glm::vec2 frameVelocity = (now - previousPosition_) / deltaTime;
    // Blends towards the latest frame's speed, a sixth of the way at 60 frames per second and
    // fully from 0.1 seconds on, so a single jerky frame doesn't decide the glide.
    velocity_ += (frameVelocity - velocity_) * std::min(1.0f, deltaTime * 10.0f);
  }
  previousPosition_ = content_->AnchoredPosition();
}

bool ScrollRect::ReadFields(const nlohmann::json& fields, std::string& error) {
  std::string movement;
  if (!fields::ReadBool(fields, "horizontal", horizontal_, error) ||
      !fields::ReadBool(fields, "vertical", vertical_, error) ||
      !fields::ReadBool(fields, "inertia", inertia_, error) ||
      !fields::ReadFloat(fields, "elasticity", elasticity_, error) ||
      !fields::ReadFloat(fields, "decelerationRate", decelerationRate_, error) ||
      !fields::ReadString(fields, "movementType", movement, error) ||
      !fields::ReadString(fields, "content", contentPath_, error) ||
      !fields::ReadString(fields, "viewport", viewportPath_, error)) {
    return false;
  }
  // An empty name keeps the current mode.
  if (!movement.empty()) {
    if (movement == "unrestricted") {
      movement_ = ScrollMovement::Unrestricted;
    } else if (movement == "elastic") {
      movement_ = ScrollMovement::Elastic;
    } else if (movement == "clamped") {
      movement_ = ScrollMovement::Clamped;
    } else {
      error = "\"movementType\" must be \"unrestricted\", \"elastic\" or \"clamped\"";
      return false;
    }
  }
  return true;
}

}  // namespace engine
