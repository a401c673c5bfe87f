#pragma once
// Ticks every registered Timer once per frame from the hub's update list. New timers wait in a staging list and
// join at the start of the next update, so a timer registered from a callback is first ticked on the next frame.
// Timers tick in the order they were taken in; finished ones are swept out at the end of the same update.

#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/core/Timer.h"

namespace pawbeat {

class TimerManager : public Singleton<TimerManager> {
 public:
  // Creates both lists and registers Update with the hub.
  void Init() override;
  // Takes Update off the hub and empties both lists.
  void Dispose() override;

  void RegisterTimer(std::shared_ptr<Timer> timer);
  // Cancels every ticked timer, then empties both lists: staged timers are dropped without being cancelled.
  void CancelAllTimers();
  // Ticked timers only; staged timers are not affected.
  void PauseAllTimers();
  void ResumeAllTimers();

  // The per-frame tick.
  void Update();

  const std::vector<std::shared_ptr<Timer>>& TimerList() const { return timerList; }
  const std::vector<std::shared_ptr<Timer>>& AddTimerList() const { return addTimerList; }

 private:
  std::vector<std::shared_ptr<Timer>> timerList;
  std::vector<std::shared_ptr<Timer>> addTimerList;
};

}  // namespace pawbeat
