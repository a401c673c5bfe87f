// Geometry of filled images: a strip growing from one edge, or a fan sweeping from the centre that follows the
// rectangle's edges (so a quarter fill of a square covers exactly one quadrant).
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "engine/ui/Image.h"

namespace engine {

void AppendLinearFill(UiMesh& mesh, const UiRect& rect, const UiRect& uv, const glm::vec4& color, bool vertical,
                      bool fromFarEdge, float amount) {
  if (amount <= 0.0f) return;
  const int axis = vertical ? 1 : 0;
  UiRect part = rect;
  part.size[axis] = rect.size[axis] * std::min(amount, 1.0f);
  if (fromFarEdge) part.min[axis] = rect.Max()[axis] - part.size[axis];
  const glm::vec2 uvLo = MapUv(part.min, rect, uv), uvHi = MapUv(part.Max(), rect, uv);
  mesh.AddQuad(part, UiRect{uvLo, uvHi - uvLo}, color);
}

namespace {

// Where a ray from the centre at `angle` leaves the rectangle.
glm::vec2 EdgePoint(const UiRect& rect, float angle) {
  const glm::vec2 half = rect.size * 0.5f;
  const glm::vec2 d{std::cos(angle), std::sin(angle)};
  float t = std::numeric_limits<float>::max();
  if (std::fabs(d.x) > 1e-6f) t = std::min(t, half.x / std::fabs(d.x));
  if (std::fabs(d.y) > 1e-6f) t = std::min(t, half.y / std::fabs(d.y));
  return rect.Center() + d * t;
}

}  // namespace

void AppendRadialFill(UiMesh& mesh, const UiRect& rect, const UiRect& uv, const glm::vec4& color, RadialOrigin origin,
                      bool clockwise, float amount) {
  if (amount <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
  if (amount >= 1.0f) {
    mesh.AddQuad(rect, uv, color);
    return;
  }
  constexpr float kTwoPi = glm::two_pi<float>();
  const float start = glm::half_pi<float>() * (static_cast<int>(origin) - 1);  // bottom -90, right 0, top 90, left 180
  const float direction = clockwise ? -1.0f : 1.0f;
  const float sweep = amount * kTwoPi;

  // Sweep offsets of the boundary points: start, every corner passed on the way, end.
  std::vector<float> offsets{0.0f};
  const glm::vec2 half = rect.size * 0.5f;
  for (glm::vec2 corner : {glm::vec2(half.x, half.y), glm::vec2(-half.x, half.y), glm::vec2(-half.x, -half.y),
                           glm::vec2(half.x, -half.y)}) {
    float s = std::fmod((std::atan2(corner.y, corner.x) - start) * direction, kTwoPi);
    if (s < 0.0f) s += kTwoPi;
    if (s > 0.0f && s < sweep) offsets.push_back(s);
  }
  std::sort(offsets.begin(), offsets.end());
  offsets.push_back(sweep);

  const glm::vec2 centre = rect.Center();
  const uint32_t hub = mesh.AddVertex(centre, MapUv(centre, rect, uv), color);
  uint32_t previous = 0;
  for (size_t i = 0; i < offsets.size(); ++i) {
    const glm::vec2 p = EdgePoint(rect, start + direction * offsets[i]);
    const uint32_t index = mesh.AddVertex(p, MapUv(p, rect, uv), color);
    if (i > 0) mesh.AddTriangle(hub, previous, index);
    previous = index;
  }
}

}  // namespace engine
