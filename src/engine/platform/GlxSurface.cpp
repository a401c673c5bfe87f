/*
 * Asks GLX about whatever is current on the calling thread, so the answers hold only for the
 * moment of the call.
 */
#include "engine/platform/GlxSurface.h"

#include <epoxy/glx.h>

namespace engine {

bool HasCurrentGlxContext() { return glXGetCurrentContext() != nullptr; }

glm::ivec2 CurrentGlxSurfaceSize() {
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  // Without both a display and a drawable there is nothing to query.
  if (display == nullptr || drawable == 0) return {0, 0};
  unsigned int width = 0;
  unsigned int height = 0;
  glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
  glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
  return {static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace engine
