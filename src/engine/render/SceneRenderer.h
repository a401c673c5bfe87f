#pragma once
// Draws the scene once per frame: every live camera in depth order (cameras that render into a texture first),
// each with the live renderers on the layers of its culling mask. Works the same on the GL and the null device.

#include <glm/vec2.hpp>
#include <vector>

#include "engine/platform/Letterbox.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;

class SceneRenderer {
 public:
  explicit SceneRenderer(RenderDevice& device) : device_(device) {}

  // Starts the device's frame and draws every camera. `screenSize` is the back buffer in pixels.
  void RenderFrame(glm::ivec2 screenSize);
  // The same into the `game` rectangle of a larger back buffer (a letterboxed window): the cameras see a screen of
  // the rectangle's size, the bars around it take `barColour`.
  void RenderFrame(glm::ivec2 backBufferSize, const ScreenRect& game, glm::vec4 barColour);
  // Draws one camera, whatever its enabled state (render-to-texture on demand, e.g. an icon).
  void RenderCamera(const Camera& camera);

  const FrameStats& Stats() const { return device_.Stats(); }
  RenderDevice& Device() { return device_; }

 private:
  RenderDevice& device_;
  std::vector<DrawItem> items_;
};

}  // namespace engine
