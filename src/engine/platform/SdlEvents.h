#pragma once
// Internal to the platform module: turns one SDL event into engine input. Kept apart from the window so the
// translation (coordinates, synthetic touch-mouse events, focus) can be tested with hand-made SDL events.

#include <SDL2/SDL_events.h>

#include <glm/vec2.hpp>

#include "engine/platform/Input.h"

namespace engine {

// Window size in screen coordinates and back-buffer size in pixels; mouse events come in the former, the game
// reads the latter.
struct SdlPixelView {
  glm::ivec2 windowSize;
  glm::ivec2 drawableSize;
};

enum class SdlEventResult { None, Quit, ToggleFullscreen };

SdlEventResult TranslateSdlEvent(const SDL_Event& event, const SdlPixelView& view, Input& input);

}  // namespace engine
