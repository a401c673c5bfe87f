#pragma once
// Internal to the platform module: turns one SDL event into engine input. Kept apart from the window so the
// translation (coordinates, synthetic touch-mouse events, focus) can be tested with hand-made SDL events.

#include <SDL2/SDL_events.h>

#include <glm/vec2.hpp>

#include "engine/platform/Input.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/SdlGamepads.h"

namespace engine {

// Window size in screen coordinates and back-buffer size in pixels; mouse events come in the former, the game
// reads the latter, measured from the corner of its letterboxed rectangle `game` (an empty one: the whole
// drawable). Presses outside that rectangle are dropped.
struct SdlPixelView {
  glm::ivec2 windowSize;
  glm::ivec2 drawableSize;
  ScreenRect game{};
};

enum class SdlEventResult { None, Quit, ToggleFullscreen };

SdlEventResult TranslateSdlEvent(const SDL_Event& event, const SdlPixelView& view, Input& input);

Key TranslateKey(SDL_Keycode code);
// The keycode a key comes from (its first one when several give it); SDLK_UNKNOWN for Key::Other and pad buttons.
SDL_Keycode KeycodeOf(Key key);

}  // namespace engine

namespace engine {

struct SdlPumpResult {
  bool quit = false;
  int fullscreenToggles = 0;
};

// Drains SDL's queue into `input` and `pads`: the one path every frame's events take, in the window and when
// the queue is driven by hand (SdlEventQueue).
SdlPumpResult PumpSdlEvents(const SdlPixelView& view, Input& input, SdlGamepads& pads);

}  // namespace engine
