#include "game/core/Timer.h"

#include <utility>

#include "engine/time/Time.h"
#include "game/core/TimerManager.h"

namespace pawbeat {

Timer::Timer(float duration, CompleteCallback onComplete, UpdateCallback onUpdate, bool isLooped, bool usesRealTime)
    : duration(duration),
      isLooped(isLooped),
      usesRealTime(usesRealTime),
      onComplete(std::move(onComplete)),
      onUpdate(std::move(onUpdate)) {
  startTime = GetWorldTime();
  lastUpdateTime = startTime;
}

std::shared_ptr<Timer> Timer::Register(float duration, CompleteCallback onComplete, UpdateCallback onUpdate,
                                       bool isLooped, bool useRealTime) {
  auto timer = std::make_shared<Timer>(duration, std::move(onComplete), std::move(onUpdate), isLooped, useRealTime);
  TimerManager::Instance()->RegisterTimer(timer);
  return timer;
}

float Timer::GetWorldTime() const {
  return static_cast<float>(usesRealTime ? engine::Time::RealTime() : engine::Time::GameTime());
}

float Timer::GetTimeElapsed() const {
  if (isCompleted) return duration;
  // Frozen values win over the clock, so a cancelled or paused timer does not drift to "done" as time passes.
  if (timeElapsedBeforeCancel) return *timeElapsedBeforeCancel;
  if (timeElapsedBeforePause) return *timeElapsedBeforePause;
  const float now = GetWorldTime();
  if (now >= GetFireTime()) return duration;
  return now - startTime;
}

float Timer::GetRatioComplete() const { return duration == 0.0f ? 1.0f : GetTimeElapsed() / duration; }

float Timer::GetRatioRemaining() const { return duration == 0.0f ? 0.0f : (duration - GetTimeElapsed()) / duration; }

void Timer::Pause() {
  if (isPaused() || isDone()) return;
  timeElapsedBeforePause = GetTimeElapsed();
}

void Timer::Resume() {
  if (!isPaused() || isDone()) return;
  timeElapsedBeforePause.reset();
}

void Timer::Cancel() {
  if (isDone()) return;
  timeElapsedBeforeCancel = GetTimeElapsed();
  timeElapsedBeforePause.reset();
  Dispose();
}

void Timer::Pause(const std::shared_ptr<Timer>& timer) {
  if (timer) timer->Pause();
}
void Timer::Resume(const std::shared_ptr<Timer>& timer) {
  if (timer) timer->Resume();
}
void Timer::Cancel(const std::shared_ptr<Timer>& timer) {
  if (timer) timer->Cancel();
}

void Timer::Dispose() {
  onComplete = {};
  onUpdate = {};
}

void Timer::Update() {
  // 1. A finished timer only lets go of its callbacks.
  if (isDone()) {
    Dispose();
    return;
  }
  const float now = GetWorldTime();
  // 2. Paused: push the cycle's start forward by the time spent paused since the last tick.
  if (isPaused()) {
    startTime += now - lastUpdateTime;
    lastUpdateTime = now;
    return;
  }
  // 3. Report progress. The callback may cancel (or pause) this timer; the copy keeps it alive while it runs.
  lastUpdateTime = now;
  if (onUpdate) {
    UpdateCallback call = onUpdate;
    call(GetTimeElapsed());
  }
  // A timer cancelled from its own update stops here: nothing more fires and its state stays as cancelled.
  if (isCanceled()) return;
  // 4. Fire when due; a loop's next cycle starts now.
  if (now >= GetFireTime()) {
    if (onComplete) {
      CompleteCallback call = onComplete;
      call();
    }
    if (isCanceled()) return;
    if (isLooped) {
      startTime = now;
    } else {
      isCompleted = true;
    }
  }
}

}  // namespace pawbeat
