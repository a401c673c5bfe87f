/*
 * Advances two running clocks from the frame deltas the caller supplies, one scaled and one not,
 * and keeps the latest deltas for readers. All of it sits in a single static state that changes
 * only in Advance(), SetTimeScale() and Reset().
 */
#include "engine/time/Time.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Sums are kept in double so hours of play do not lose sub-millisecond steps.
struct ClockState {
  double gameTime = 0.0;
  double realTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  int64_t frameCount = 0;
  float timeScale = 1.0f;
};

ClockState& State() {
  static ClockState state;
  return state;
}

}  // namespace

void Time::Advance(double realDeltaSeconds) {
  ClockState& s = State();
  if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0.0) {
    Log::Error("Time: frame delta " + std::to_string(realDeltaSeconds) + " refused, counted as 0");
    realDeltaSeconds = 0.0;
  }
  // A delta of 0.02 at scale 0.5 adds 0.02 to real time and 0.01 to game time. A refused delta
  // adds nothing but still counts as a frame.
  const double scaled = realDeltaSeconds * static_cast<double>(s.timeScale);
  s.realTime += realDeltaSeconds;
  s.gameTime += scaled;
  s.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
  s.deltaTime = static_cast<float>(scaled);
  ++s.frameCount;
}

double Time::GameTime() { return State().gameTime; }
double Time::RealTime() { return State().realTime; }
float Time::DeltaTime() { return State().deltaTime; }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
int64_t Time::FrameCount() { return State().frameCount; }
float Time::TimeScale() { return State().timeScale; }

void Time::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.0f) {
    Log::Error("Time: time scale " + std::to_string(scale) + " refused");
    return;
  }
  // Takes effect at the next Advance(); the deltas of the current frame stay as they were.
  State().timeScale = scale;
}

void Time::Reset() { State() = ClockState{}; }

}  // namespace engine
