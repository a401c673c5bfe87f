/*
 * Builds one input object on the first Main call, which also registers its reset exactly once.
 */
#include "game/core/GameInput.h"

#include "game/core/GameReset.h"

namespace pawbeat {

engine::Input& GameInput::Main() {
  static engine::Input input;
  static bool registered = (GameReset::RegisterRelease([] { input.Reset(); }), true);
  (void)registered;
  return input;
}

}  // namespace pawbeat
