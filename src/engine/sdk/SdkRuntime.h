#pragma once
// The clock and the worker thread shared by every SDK stand-in. By default the clock is wall time. Tests and the
// headless mode switch to the manual clock and move it themselves once per frame; Advance then waits until the
// worker has delivered everything that came due, so a simulated run sees the same events at the same frames
// every time.

#include "engine/sdk/SdkClock.h"
#include "engine/sdk/SdkWorker.h"

namespace engine {

class SdkRuntime {
 public:
  static const SdkClock& Clock();
  static SdkWorker& Worker();

  // Replaces the clock (and with it the worker: pending tasks are dropped). Call before the SDKs start.
  static void UseManualClock();
  static void UseSteadyClock();
  static bool IsManual();

  // Manual clock only: moves it on by `seconds` and waits until every task due by then has run. Called once per
  // frame with the frame's real delta in the headless mode; ignored with the steady clock.
  static void Advance(double seconds);
  // Waits until every task due now has run (either clock).
  static void Settle();

  // Stops the worker and returns to the steady clock (tests).
  static void Reset();
};

}  // namespace engine
