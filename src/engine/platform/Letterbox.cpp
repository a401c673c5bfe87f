#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScreenRect LetterboxRect(glm::ivec2 drawable, glm::ivec2 reference) {
  if (drawable.x <= 0 || drawable.y <= 0 || reference.x <= 0 || reference.y <= 0) return {{0, 0}, drawable};
  // Compared by cross products so a window fitted to the aspect (rounded to whole pixels) gets no 1-px bar.
  const long long wide = static_cast<long long>(drawable.x) * reference.y;
  const long long tall = static_cast<long long>(drawable.y) * reference.x;
  glm::ivec2 size = drawable;
  if (wide > tall) {
    size.x = std::clamp(static_cast<int>(std::lround(static_cast<double>(tall) / reference.y)), 1, drawable.x);
  } else if (tall > wide) {
    size.y = std::clamp(static_cast<int>(std::lround(static_cast<double>(wide) / reference.x)), 1, drawable.y);
  }
  return {(drawable - size) / 2, size};
}

}  // namespace engine
