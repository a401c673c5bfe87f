#pragma once
// A camera component: projection, the layers it shows (culling mask), the order among cameras (depth: lower
// draws first), how it clears, its rectangle on screen and an optional render texture. Enabled cameras draw every
// frame; a camera looks along its transform's +z.

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/CameraMath.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
 public:
  Projection& GetProjection() { return projection_; }
  const Projection& GetProjection() const { return projection_; }
  bool Orthographic() const { return projection_.orthographic; }
  void SetOrthographic(bool orthographic) { projection_.orthographic = orthographic; }
  float FieldOfView() const { return projection_.fieldOfView; }
  void SetFieldOfView(float degrees) { projection_.fieldOfView = degrees; }
  float OrthographicSize() const { return projection_.orthographicSize; }
  void SetOrthographicSize(float size) { projection_.orthographicSize = size; }

  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  // Bit n shows layer n; all layers by default.
  uint32_t CullingMask() const { return cullingMask_; }
  void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
  bool ShowsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ >> layer) & 1u; }

  ClearMode Clear() const { return clear_; }
  void SetClear(ClearMode clear) { clear_ = clear; }
  const glm::vec4& BackgroundColor() const { return background_; }
  void SetBackgroundColor(const glm::vec4& color) { background_ = color; }
  // Normalised rectangle (x, y, width, height) of the target, from the bottom-left.
  const glm::vec4& Rect() const { return rect_; }
  void SetRect(const glm::vec4& rect) { rect_ = rect; }

  const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }

  // Pixel rectangle on its target: the render texture, or the screen (engine::Screen).
  glm::vec4 PixelRect() const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  // Screen pixels from the bottom-left, z = distance in front of the camera.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

  // Enabled cameras on active objects, in the order they became live.
  static const std::vector<Camera*>& Live();

  bool ReadFields(const nlohmann::json& fields, std::string& error) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Projection projection_;
  float depth_ = 0.0f;
  uint32_t cullingMask_ = 0xffffffffu;
  ClearMode clear_ = ClearMode::Color;
  glm::vec4 background_{0.19f, 0.3f, 0.47f, 1.0f};
  glm::vec4 rect_{0.0f, 0.0f, 1.0f, 1.0f};
  std::shared_ptr<RenderTexture> target_;
};

// Scene-wide lighting and fog, read by every camera.
struct RenderSettings {
  static FogSettings& Fog();
  static glm::vec3& LightDirection();
  static void Reset();
};

}  // namespace engine
