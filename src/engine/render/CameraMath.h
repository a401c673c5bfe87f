#pragma once
// Projection arithmetic shared by the camera component, the renderer and the UI: the world is x right, y up,
// z forward; a camera looks along its +z. Screen points are pixels from the bottom-left corner of the screen,
// with z the distance in front of the camera along its forward axis (negative behind it).

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Projection {
  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the visible height, world units
  float nearClip = 0.3f;
  float farClip = 1000.0f;
};

// Clip-space projection for an aspect of width / height.
glm::mat4 ProjectionMatrix(const Projection& projection, float aspect);
// From the camera's local-to-world matrix (scale ignored) to GL eye space, which looks along -z.
glm::mat4 ViewMatrix(const glm::mat4& cameraToWorld);

// `viewport` is the camera's rectangle on screen in pixels: (x, y, width, height), from the bottom-left.
glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::mat4& view, const glm::mat4& projection,
                             const glm::vec4& viewport);
// The inverse: the world point at distance screen.z in front of the camera.
glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, const glm::mat4& view, const glm::mat4& projection,
                             const glm::vec4& viewport);

}  // namespace engine
