/*
 * Sizes the window by height first, by width if that comes out too wide, and finally enlarges it
 * to the minimum, keeping the reference aspect up to rounding.
 */
#include "engine/platform/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::ivec2 FitWindowToScreen(glm::ivec2 usable, const WindowFitOptions& options) {
  const glm::ivec2 ref = options.reference;
  if (usable.x <= 0 || usable.y <= 0 || ref.x <= 0 || ref.y <= 0) return ref;
  const double aspect = static_cast<double>(ref.x) / ref.y;
  double height = usable.y * static_cast<double>(options.screenShare);
  double width = height * aspect;
  const double maxWidth = usable.x * static_cast<double>(options.screenShare);
  // With the defaults, a usable 400 x 1000 gives 415 x 900, wider than the 360 allowed, so it
  // becomes 360 x 780.
  if (width > maxWidth) {
    width = maxWidth;
    height = width / aspect;
  }
  // The minimum keeps the aspect too: scale up from whichever side is short.
  const double grow = std::max({1.0, options.minimum.x / width, options.minimum.y / height});
  width *= grow;
  height *= grow;
  return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
}

}  // namespace engine
