/*
 * Computes a camera's pixel rectangle and matrices, loads its fields from JSON, and holds the list
 * of live cameras and the scene-wide fog and light settings. PixelRect feeds ProjectionMatrix, and
 * both feed the two point conversions, so all of them follow the current target size without
 * caching. OnEnable and OnDisable alone change the list that Live exposes.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/platform/Screen.h"
#include "engine/scene/TemplateFields.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Built on first use, so it exists whenever the first camera enables.
std::vector<Camera*>& LiveList() {
  static std::vector<Camera*> live;
  return live;
}

struct Settings {
  FogSettings fog;
  glm::vec3 light{-0.3f, -1.0f, 0.5f};
};
Settings& GlobalSettings() {
  static Settings settings;
  return settings;
}

}  // namespace

// Scales the normalised rectangle by the target's size: (0.5, 0, 0.5, 1) on 1280x720 gives (640,
// 0, 640, 720).
glm::vec4 Camera::PixelRect() const {
  const glm::vec2 size = target_ ? glm::vec2(target_->Width(), target_->Height()) : glm::vec2(Screen::Size());
  return {rect_.x * size.x, rect_.y * size.y, rect_.z * size.x, rect_.w * size.y};
}

// The engine:: qualifier is needed here and below: the member of the same name would hide the free
// function.
glm::mat4 Camera::ViewMatrix() const { return engine::ViewMatrix(GetTransform()->LocalToWorldMatrix()); }

glm::mat4 Camera::ProjectionMatrix() const {
  const glm::vec4 rect = PixelRect();
  // A rectangle without height gets aspect 1 instead of a division by zero.
  return engine::ProjectionMatrix(projection_, rect.w > 0.0f ? rect.z / rect.w : 1.0f);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return engine::WorldToScreenPoint(world, ViewMatrix(), ProjectionMatrix(), PixelRect());
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return engine::ScreenToWorldPoint(screen, ViewMatrix(), ProjectionMatrix(), PixelRect());
}

// This is the list itself, not a copy: enabling or disabling a camera while looping over it
// invalidates the iterators.
const std::vector<Camera*>& Camera::Live() { return LiveList(); }

// A camera that is disabled and enabled again moves to the end of the list.
void Camera::OnEnable() { LiveList().push_back(this); }

void Camera::OnDisable() {
  auto& live = LiveList();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool Camera::ReadFields(const nlohmann::json& fields, std::string& error) {
  bool orthographic = projection_.orthographic;
  std::string clear = "color";
  if (!fields::ReadBool(fields, "orthographic", orthographic, error) ||
      !fields::ReadFloat(fields, "fieldOfView", projection_.fieldOfView, error) ||
      !fields::ReadFloat(fields, "orthographicSize", projection_.orthographicSize, error) ||
      !fields::ReadFloat(fields, "near", projection_.nearClip, error) ||
      !fields::ReadFloat(fields, "far", projection_.farClip, error) ||
      !fields::ReadFloat(fields, "depth", depth_, error) || !fields::ReadString(fields, "clear", clear, error) ||
      !fields::ReadColor(fields, "background", background_, error)) {
    return false;
  }
  projection_.orthographic = orthographic;
  if (clear != "color" && clear != "depth" && clear != "nothing") {
    error = "\"clear\" must be \"color\", \"depth\" or \"nothing\"";
    return false;
  }
  // Needs the check above, since any other word would fall through to Color.
  clear_ = clear == "depth" ? ClearMode::DepthOnly : clear == "nothing" ? ClearMode::Nothing : ClearMode::Color;
  // The culling mask is a list of layer numbers.
  if (auto it = fields.find("cullingMask"); it != fields.end()) {
    if (!it->is_array()) {
      error = "\"cullingMask\" must be an array of layers 0-31";
      return false;
    }
    // Collected apart, so a bad entry leaves the old mask in place. [0, 3] gives 1 | 8 = 9, and an
    // empty array gives 0, which shows no layer.
    uint32_t mask = 0;
    for (const auto& layer : *it) {
      if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31) {
        error = "\"cullingMask\" must be an array of layers 0-31";
        return false;
      }
      mask |= 1u << layer.get<int>();
    }
    cullingMask_ = mask;
  }
  return true;
}

FogSettings& RenderSettings::Fog() { return GlobalSettings().fog; }
glm::vec3& RenderSettings::LightDirection() { return GlobalSettings().light; }
// Assigns into the same object, so references handed out by Fog and LightDirection stay valid and
// see the defaults.
void RenderSettings::Reset() { GlobalSettings() = Settings{}; }

}  // namespace engine
