#pragma once
// One frame of the game, the same in the window and in the headless mode:
//
//   1. the clocks advance by the frame's real seconds (engine::Time)
//   2. (the caller has already polled input for this frame)
//   3. the audio output refreshes every source's position; network requests move on
//   4. components added since the last frame get their Start; the UI lays out and turns the frame's pointer
//      input into widget events (clicks reach the screens before their update), scroll views and meters tick
//   5. the update hub's update list: timers, downloads, the run state machine, open screens
//   6. the hub's fixed list, once per 20 ms of game time that has passed
//   7. tweens, by the scaled and the unscaled frame time; then animators and particle systems
//   8. the hub's late list
//   9. the scene's delayed destroys that have come due
//
// Rendering follows, done by the caller: the 3D cameras, then the UI canvases over them (the GL device in the
// window, the null device in the headless mode).

#include <functional>
#include <string>

namespace engine {
class Input;
}

namespace pawbeat {

class GameLoop {
 public:
  static constexpr double kFixedStep = 0.02;

  // Runs steps 1 and 3-9 for a frame that took `realDeltaSeconds`, with the input polled for it.
  static void Step(double realDeltaSeconds, const engine::Input& input);
  // The same with no pointer or keys (headless runs, tests).
  static void Step(double realDeltaSeconds);
  static void Reset();

  // Hears the files dropped on the window, before the frame's updates (My songs imports them).
  using DropHandler = std::function<void(const std::string& path)>;
  static void SetDropHandler(DropHandler handler);
};

}  // namespace pawbeat
