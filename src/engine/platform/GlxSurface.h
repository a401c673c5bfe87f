#pragma once
// The size of the surface GL draws into, asked of GLX itself: on X11 without a window manager SDL reports the
// size it asked for (a fullscreen display's), while the window and its surface keep theirs. Kept apart from the
// window's code because Xlib's headers define macros that clash with ordinary names.

#include <glm/vec2.hpp>

namespace engine {

// Whether the calling thread's current GL context is a GLX one (SDL's X11 driver unless it was told to use EGL).
bool HasCurrentGlxContext();
// The current GLX drawable's width and height in pixels; zero when there is none.
glm::ivec2 CurrentGlxSurfaceSize();

}  // namespace engine
