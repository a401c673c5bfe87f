#pragma once
// What one camera draws in one frame, independent of the backend: the scene renderer fills it, a RenderDevice
// (GL or null) consumes it. Draw items are grouped into batches of equal material, mesh and property values,
// which the GL device draws as one instanced call each.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  const PropertyBlock* overrides = nullptr;  // may be null or empty
  glm::mat4 model{1.0f};
  float viewDepth = 0.0f;  // distance along the camera's forward axis, for sorting transparent items
};

enum class ClearMode { Color, DepthOnly, Nothing };

struct FogSettings {
  bool enabled = false;
  glm::vec4 color{0.8f, 0.85f, 0.95f, 1.0f};
  float start = 20.0f;
  float end = 120.0f;
};

struct ViewSetup {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  glm::vec4 viewport{0, 0, 1, 1};  // pixels: x, y, width, height from the bottom-left of the target
  ClearMode clear = ClearMode::Color;
  glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  FogSettings fog;
  glm::vec3 lightDirection{-0.3f, -1.0f, 0.5f};  // direction the light travels, world space
  RenderTexture* target = nullptr;               // null: the back buffer
};

struct Batch {
  const Mesh* mesh;
  const Material* material;
  const PropertyBlock* overrides;
  size_t first;  // into the ordered item list
  size_t count;
};

// Orders items for drawing (by queue; opaque ones by shader, material, mesh and overrides, transparent ones back
// to front) and cuts the order into batches of neighbours that can be drawn together. `order` receives item
// indices in drawing order.
std::vector<Batch> BuildBatches(const std::vector<DrawItem>& items, std::vector<uint32_t>& order);

struct FrameStats {
  int drawCalls = 0;
  int items = 0;
  int triangles = 0;
  int views = 0;
};

}  // namespace engine
