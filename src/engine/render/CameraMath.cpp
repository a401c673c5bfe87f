#include "engine/render/CameraMath.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace engine {

glm::mat4 ProjectionMatrix(const Projection& p, float aspect) {
  if (aspect <= 0.0f) aspect = 1.0f;
  if (p.orthographic) {
    const float h = p.orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, p.nearClip, p.farClip);
  }
  return glm::perspective(glm::radians(p.fieldOfView), aspect, p.nearClip, p.farClip);
}

glm::mat4 ViewMatrix(const glm::mat4& cameraToWorld) {
  // Drop scale: a camera under a scaled parent still sees the world at its size.
  glm::mat4 rigid(1.0f);
  for (int axis = 0; axis < 3; ++axis) rigid[axis] = glm::vec4(glm::normalize(glm::vec3(cameraToWorld[axis])), 0.0f);
  rigid[3] = cameraToWorld[3];
  // Our cameras look along +z; GL eye space looks along -z: mirror z after the inverse.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(rigid);
}

glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::mat4& view, const glm::mat4& projection,
                             const glm::vec4& viewport) {
  const glm::vec4 eye = view * glm::vec4(world, 1.0f);
  glm::vec4 clip = projection * eye;
  const float w = clip.w != 0.0f ? clip.w : 1e-6f;
  const glm::vec3 ndc = glm::vec3(clip) / w;
  return {viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.z, viewport.y + (ndc.y * 0.5f + 0.5f) * viewport.w, -eye.z};
}

glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, const glm::mat4& view, const glm::mat4& projection,
                             const glm::vec4& viewport) {
  const float nx = viewport.z != 0.0f ? (screen.x - viewport.x) / viewport.z * 2.0f - 1.0f : 0.0f;
  const float ny = viewport.w != 0.0f ? (screen.y - viewport.y) / viewport.w * 2.0f - 1.0f : 0.0f;
  // Find the eye-space point on the ray through (nx, ny) at depth -screen.z.
  const glm::mat4 inverseProjection = glm::inverse(projection);
  glm::vec4 nearEye = inverseProjection * glm::vec4(nx, ny, -1.0f, 1.0f);
  glm::vec4 farEye = inverseProjection * glm::vec4(nx, ny, 1.0f, 1.0f);
  glm::vec3 a = glm::vec3(nearEye) / nearEye.w, b = glm::vec3(farEye) / farEye.w;
  const float depth = -screen.z;
  const float t = (b.z != a.z) ? (depth - a.z) / (b.z - a.z) : 0.0f;
  const glm::vec3 eye = a + (b - a) * t;
  return glm::vec3(glm::inverse(view) * glm::vec4(eye, 1.0f));
}

}  // namespace engine
