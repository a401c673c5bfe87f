#pragma once
// The size of the screen the game draws to, in drawable pixels. The window loop sets it every frame from the
// window; the headless runner leaves the reference size. Cameras and the UI canvases read it.

#include <glm/vec2.hpp>

namespace engine {

class Screen {
 public:
  static int Width() { return size_.x; }
  static int Height() { return size_.y; }
  static glm::ivec2 Size() { return size_; }
  // Non-positive sizes are ignored (a minimised window reports 0 x 0).
  static void SetSize(glm::ivec2 size) {
    if (size.x > 0 && size.y > 0) size_ = size;
  }
  static void Reset() { size_ = {720, 1560}; }

 private:
  static inline glm::ivec2 size_{720, 1560};
};

}  // namespace engine
