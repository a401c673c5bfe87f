#pragma once
// The root of one UI layer. It scales the reference resolution (720 x 1560) to the screen: the scale factor
// blends the width and height ratios in log space (`matchWidthOrHeight` 0 = match width, 1 = match height), and
// the root rectangle becomes screen size / scale factor, so anchored layouts stretch to any aspect.
//
// An overlay canvas lives in screen pixels (world x, y = pixels from the bottom-left, z = 0) and needs no camera.
// A camera canvas stands `planeDistance` in front of its camera, facing it, sized to fill its view; it is drawn
// with that camera's projection, and screen points reach it through that camera.
// Canvases draw in `sortingOrder` (lower first); within one, objects draw in hierarchy order, later on top.

#include <glm/vec2.hpp>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Camera;
class RectTransform;

enum class CanvasRenderMode { Overlay, Camera };

class Canvas : public Component {
 public:
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  CanvasRenderMode RenderMode() const { return mode_; }
  // A camera canvas without a camera behaves as an overlay.
  void SetRenderCamera(Camera* camera) {
    camera_ = camera;
    mode_ = camera ? CanvasRenderMode::Camera : CanvasRenderMode::Overlay;
  }
  Camera* RenderCamera() const { return mode_ == CanvasRenderMode::Camera ? camera_ : nullptr; }
  float PlaneDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance) { planeDistance_ = distance; }

  glm::vec2 ReferenceResolution() const { return reference_; }
  void SetReferenceResolution(glm::vec2 reference) { reference_ = reference; }
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = match; }
  // Screen pixels per reference unit after the last UpdateLayout.
  float ScaleFactor() const { return scaleFactor_; }

  // Fits the canvas to a screen of `screenSize` pixels and lays out its whole tree.
  void UpdateLayout(glm::ivec2 screenSize);

  // Live canvases (enabled, on active objects) by sorting order; equal orders keep the order they became live.
  static std::vector<Canvas*> LiveSorted();
  // The canvas an object belongs to (nearest ancestor canvas, itself included), or nullptr.
  static Canvas* Of(const GameObject* object);

  bool ReadFields(const nlohmann::json& fields, std::string& error) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int sortingOrder_ = 0;
  CanvasRenderMode mode_ = CanvasRenderMode::Overlay;
  Camera* camera_ = nullptr;
  float planeDistance_ = 100.0f;
  glm::vec2 reference_{720.0f, 1560.0f};
  float match_ = 0.5f;
  float scaleFactor_ = 1.0f;
};

// Scale factor of a screen against a reference resolution.
float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight);

}  // namespace engine
