/*
 * Sizes and places root rectangles for the screen. UpdateLayout derives a scale factor from screen
 * and reference resolution, sets the rectangle to the screen size in reference units, and puts the
 * transform either in pixel space or on a plane before the camera. Enabled canvases enter a shared
 * list, from which LiveSorted hands out an ordered copy.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<Canvas*>& LiveList() {
  static std::vector<Canvas*> live;
  return live;
}
}  // namespace

float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight) {
  // Both logarithms below need positive ratios, so a degenerate size falls back to no scaling.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms gives a geometric mean: a screen 4 times the reference width and 1 times
  // its height has logs 2 and 0, so match 0.5 yields 2^1 = 2, where a plain average would say 2.5.
  // Match 0 follows width alone, 1 height alone.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::Awake() {
  // Must come before UpdateLayout, which returns without doing anything when there is no
  // rectangle.
  if (GetComponent<RectTransform>() == nullptr) GetGameObject()->AddComponent<RectTransform>();
  UpdateLayout(Screen::Size());
}

void Canvas::OnEnable() { LiveList().push_back(this); }

void Canvas::OnDisable() {
  auto& live = LiveList();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

std::vector<Canvas*> Canvas::LiveSorted() {
  std::vector<Canvas*> sorted = LiveList();
  // Stable, so canvases with equal sorting order stay in the order they were enabled.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder_ < b->sortingOrder_; });
  return sorted;
}

Canvas* Canvas::Of(const GameObject* object) {
  // Starts at the object itself, so a canvas object finds its own canvas and the nearest one wins.
  for (const Transform* t = object ? object->GetTransform() : nullptr; t != nullptr; t = t->Parent()) {
    if (auto* canvas = t->GetGameObject()->GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

void Canvas::UpdateLayout(glm::ivec2 screenSize) {
  RectTransform* rect = GetComponent<RectTransform>();
  Transform* transform = GetTransform();
  if (rect == nullptr || screenSize.x <= 0 || screenSize.y <= 0) return;
  const glm::vec2 screen(screenSize);
  scaleFactor_ = CanvasScaleFactor(screen, reference_, match_);
  // Size times scale covers the screen: 1920x1080 against a 960x540 reference gives scale 2 and a
  // 960x540 rectangle.
  const glm::vec2 size = screen / scaleFactor_;
  if (rect->AnchorMin() != glm::vec2(0.5f) || rect->AnchorMax() != glm::vec2(0.5f)) {
    rect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
  }
  if (rect->Pivot() != glm::vec2(0.5f)) rect->SetPivot(glm::vec2(0.5f));

  Camera* camera = RenderCamera();
  if (camera == nullptr) {
    // Screen pixels are world units: the centre of the screen, one reference unit = scaleFactor pixels.
    transform->SetPosition(glm::vec3(screen * 0.5f, 0.0f));
    transform->SetRotation(glm::quat(1, 0, 0, 0));
    transform->SetLocalScale(glm::vec3(scaleFactor_));
  } else {
    // World units per screen pixel on the plane at planeDistance in front of the camera.
    const Transform* eye = camera->GetTransform();
    const Projection& projection = camera->GetProjection();
    const glm::vec4 pixels = camera->PixelRect();
    // Height of the visible slice in world units. In perspective it grows with distance: a 90
    // degree field of view at distance 10 sees 20 units.
    const float viewHeight = projection.orthographic
                                 ? 2.0f * projection.orthographicSize
                                 : 2.0f * planeDistance_ * std::tan(glm::radians(projection.fieldOfView) * 0.5f);
    // 20 units over 1000 pixels make 0.02 per pixel. The floor of 1 avoids dividing by an empty
    // viewport.
    const float perPixel = viewHeight / std::max(1.0f, pixels.w);
    transform->SetPosition(eye->Position() + eye->Forward() * planeDistance_);
    // Sharing the camera's rotation keeps the plane square to the view.
    transform->SetRotation(eye->Rotation());
    transform->SetLocalScale(glm::vec3(perPixel * scaleFactor_));
  }
  // The root keeps the position just set (a root rectangle has no parent to anchor to).
  const glm::vec2 local(transform->LocalPosition());
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(local);
  rect->ApplyLayout(true);
}

bool Canvas::ReadFields(const nlohmann::json& fields, std::string& error) {
  // Only stores the values; the scale and placement follow at the next UpdateLayout.
  return fields::ReadInt(fields, "sortingOrder", sortingOrder_, error) &&
         fields::ReadVec2(fields, "referenceResolution", reference_, error) &&
         fields::ReadFloat(fields, "matchWidthOrHeight", match_, error) &&
         fields::ReadFloat(fields, "planeDistance", planeDistance_, error);
}

}  // namespace engine
