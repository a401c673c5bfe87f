#pragma once
// One call that returns the whole game to a clean start: every singleton released, every static registry
// emptied. Each test case starts from it.

#include <functional>

namespace pawbeat {

class GameReset {
 public:
  // Registers a function that ResetAll runs; singletons and static registries register themselves.
  static void RegisterRelease(std::function<void()> release);
  // Runs every registered release, newest first, then restores the static constants and the frame clocks.
  static void ResetAll();
};

}  // namespace pawbeat
