#pragma once
// Where the portrait game sits in a window of any shape: the largest rectangle of the reference aspect, centred
// in the drawable, with bars on the two short sides. The game lays out, draws and takes the pointer in that
// rectangle only, so a landscape or fullscreen window shows the whole game instead of cutting it.

#include <glm/vec2.hpp>

namespace engine {

// Pixels of the back buffer, origin bottom-left like GL and the game's pointer.
struct ScreenRect {
  glm::ivec2 origin{0, 0};
  glm::ivec2 size{0, 0};
  bool Contains(glm::vec2 point) const {
    return point.x >= origin.x && point.y >= origin.y && point.x < origin.x + size.x && point.y < origin.y + size.y;
  }
};

// The game's rectangle in a `drawable` back buffer. A drawable of the reference aspect (to the pixel) is the
// rectangle itself; a non-positive drawable or reference gives the drawable unchanged.
ScreenRect LetterboxRect(glm::ivec2 drawable, glm::ivec2 reference = {720, 1560});

}  // namespace engine
