#pragma once
// Chooses the size of the game window: the largest size with the reference aspect (portrait 720 x 1560) that
// fits a share of the screen's usable area. Pure arithmetic, so it can be checked without a display.

#include <glm/vec2.hpp>

namespace engine {

struct WindowFitOptions {
  glm::ivec2 reference{720, 1560};
  float screenShare = 0.9f;      // of the usable height and width, so window borders stay on screen
  glm::ivec2 minimum{240, 520};  // never smaller than this, even on a tiny screen
};

// Size in screen coordinates for a usable area of `usable` (both positive); a non-positive area gives the
// reference size itself.
glm::ivec2 FitWindowToScreen(glm::ivec2 usable, const WindowFitOptions& options = {});

}  // namespace engine
