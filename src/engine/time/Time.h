#pragma once
// The frame clocks. Nothing here reads the wall clock: the caller drives them, once per frame, with the real
// seconds that frame took (the window loop measures them, the headless runner and tests pass fixed steps).
//
//   Game clock: seconds of game time at the current frame; each frame adds the real delta times the time scale.
//   Real-time clock: seconds since start, the sum of the real deltas, never scaled.
//
// Every reader in one frame sees the same values, so timers, tweens and the scene's delayed destroys agree.
// Main thread only.

#include <cstdint>

namespace engine {

class Time {
 public:
  // Starts the next frame: `realDeltaSeconds` of real time have passed since the previous one. A negative or
  // non-finite delta is refused with one error line and counts as 0 (the clocks never run backwards).
  static void Advance(double realDeltaSeconds);

  // Seconds of game time at the current frame.
  static double GameTime();
  // Seconds since start, unaffected by the time scale.
  static double RealTime();
  // Game seconds the current frame added (the real delta times the time scale).
  static float DeltaTime();
  // Real seconds the current frame added.
  static float UnscaledDeltaTime();
  // Frames begun since start (the first Advance makes it 1).
  static int64_t FrameCount();

  // How fast game time runs against real time: 1 normal, 0 frozen. A negative or non-finite scale is refused
  // with one error line and the scale is kept.
  static float TimeScale();
  static void SetTimeScale(float scale);

  // Back to the start: both clocks at 0, no frames, time scale 1.
  static void Reset();
};

}  // namespace engine
