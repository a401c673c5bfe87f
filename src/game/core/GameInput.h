#pragma once
// The pointer the game reads during a run. The window fills it from its events (BeginFrame, then the frame's
// events, before GameLoop::Step); the headless runner feeds synthetic contacts the same way, as a finger would.
// The game-wide reset forgets every contact.

#include "engine/platform/Input.h"

namespace pawbeat {

struct GameInput {
  static engine::Input& Main();
};

}  // namespace pawbeat
