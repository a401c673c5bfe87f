#pragma once
// A delay, countdown or repeating callback, ticked once per frame by TimerManager. A cycle starts at registration
// (not at the first tick); the timer fires on the first tick at which its clock has reached start + duration.
// Looping timers start the next cycle at the tick that fired (late ticks are not made up); paused time is
// excluded by shifting the cycle's start on every paused tick. Completed and cancelled timers keep answering
// their queries with the values they had when they stopped.
//
// The clock is the game clock, or the real-time clock when `usesRealTime` is set (engine/time).

#include <memory>
#include <optional>

#include "engine/base/Delegate.h"

namespace pawbeat {

class Timer {
 public:
  using CompleteCallback = engine::Delegate<void()>;
  using UpdateCallback = engine::Delegate<void(float)>;

  // Prefer Register; constructing directly makes a timer nobody ticks.
  Timer(float duration, CompleteCallback onComplete, UpdateCallback onUpdate, bool isLooped, bool usesRealTime);

  // Makes a timer, hands it to TimerManager (first ticked by its next update) and returns it.
  static std::shared_ptr<Timer> Register(float duration, CompleteCallback onComplete, UpdateCallback onUpdate = {},
                                         bool isLooped = false, bool useRealTime = false);

  void Pause();
  void Resume();
  // Freezes the elapsed time and empties both callbacks: a cancelled timer never calls anything again.
  void Cancel();
  // The same on a timer reference that may be empty (then nothing).
  static void Pause(const std::shared_ptr<Timer>& timer);
  static void Resume(const std::shared_ptr<Timer>& timer);
  static void Cancel(const std::shared_ptr<Timer>& timer);

  // One tick; TimerManager's job.
  void Update();
  // Empties both callbacks.
  void Dispose();

  float GetWorldTime() const;
  float GetFireTime() const { return startTime + duration; }
  float GetTimeDelta() const { return GetWorldTime() - lastUpdateTime; }
  // Never more than the duration.
  float GetTimeElapsed() const;
  float GetTimeRemaining() const { return duration - GetTimeElapsed(); }
  // A timer of duration 0 is complete from the start: ratio complete 1, ratio remaining 0.
  float GetRatioComplete() const;
  float GetRatioRemaining() const;

  bool isPaused() const { return timeElapsedBeforePause.has_value(); }
  bool isCanceled() const { return timeElapsedBeforeCancel.has_value(); }
  bool isDone() const { return isCompleted || isCanceled(); }

  float duration;
  bool isLooped;
  bool isCompleted = false;
  bool usesRealTime;

 private:
  std::optional<float> timeElapsedBeforeCancel;
  std::optional<float> timeElapsedBeforePause;
  CompleteCallback onComplete;
  UpdateCallback onUpdate;
  float startTime;
  float lastUpdateTime;
};

}  // namespace pawbeat
