#pragma once
// The backend that turns draw lists into pixels. The GL device draws with the window's context; the null device
// (headless mode, tests) accepts the same calls, counts them, and draws nothing.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // Starts a frame on a back buffer of `size` pixels; resets the frame's statistics.
  virtual void BeginFrame(glm::ivec2 backBufferSize) = 0;
  // Clears as the view asks and draws the items (the list is consumed within the call).
  virtual void DrawView(const ViewSetup& view, const std::vector<DrawItem>& items) = 0;
  // Writes the current back buffer (what the last views drew) to a PNG; false with one error line on failure.
  virtual bool SaveScreenshot(const std::string& file) = 0;
  // Reads the back buffer as RGBA rows from the top (empty for the null device).
  virtual std::vector<uint8_t> ReadBackBuffer(glm::ivec2& size) = 0;

  virtual bool IsNull() const = 0;
  const FrameStats& Stats() const { return stats_; }

  // Letterboxing: views of the back buffer are moved by `origin` (the game's corner in the window) and the frame
  // starts by filling the whole back buffer with `barColour`. Zero and black by default: the game fills it all.
  void SetLetterbox(glm::ivec2 origin, glm::vec4 barColour) {
    gameOrigin_ = origin;
    barColour_ = barColour;
  }

 protected:
  FrameStats stats_;
  glm::ivec2 gameOrigin_{0, 0};
  glm::vec4 barColour_{0.0f, 0.0f, 0.0f, 1.0f};
};

std::unique_ptr<RenderDevice> CreateNullDevice();
// Needs a current GL 3.3 (or GLES 3.0) context, such as the desktop window's. Built-in shaders compile lazily.
std::unique_ptr<RenderDevice> CreateGlDevice();

}  // namespace engine
