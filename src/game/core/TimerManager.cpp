#include "game/core/TimerManager.h"

#include <algorithm>

#include "game/core/FrameUpdateManager.h"

namespace pawbeat {
namespace {

FrameUpdateManager::Callback UpdateCallback(TimerManager* manager) {
  return FrameUpdateManager::Callback::Bind<&TimerManager::Update>(manager);
}

}  // namespace

void TimerManager::Init() {
  timerList.clear();
  addTimerList.clear();
  FrameUpdateManager::RegisterUpdate(UpdateCallback(this));
}

void TimerManager::Dispose() {
  FrameUpdateManager::RemoveUpdate(UpdateCallback(this));
  timerList.clear();
  addTimerList.clear();
}

void TimerManager::RegisterTimer(std::shared_ptr<Timer> timer) {
  if (timer) addTimerList.push_back(std::move(timer));
}

void TimerManager::CancelAllTimers() {
  // By index with the count read afresh: a cancel may run code that changes the list.
  for (size_t i = 0; i < timerList.size(); ++i) {
    std::shared_ptr<Timer> timer = timerList[i];
    timer->Cancel();
  }
  timerList.clear();
  addTimerList.clear();
}

void TimerManager::PauseAllTimers() {
  for (const auto& timer : timerList) timer->Pause();
}

void TimerManager::ResumeAllTimers() {
  for (const auto& timer : timerList) timer->Resume();
}

void TimerManager::Update() {
  // 1. Nothing to do.
  if (timerList.empty() && addTimerList.empty()) return;
  // 2. Take in the staged timers, in their order.
  if (!addTimerList.empty()) {
    timerList.insert(timerList.end(), addTimerList.begin(), addTimerList.end());
    addTimerList.clear();
  }
  // 3. Tick in order, reading the count afresh: a callback may cancel everything and empty the list. The local
  //    reference keeps a timer alive while its own callbacks run.
  for (size_t i = 0; i < timerList.size(); ++i) {
    std::shared_ptr<Timer> timer = timerList[i];
    timer->Update();
  }
  // 4. Sweep out finished timers (callbacks emptied), keeping the order of the rest; one pass, so a frame in
  //    which many timers finish stays linear.
  auto finished = [](const std::shared_ptr<Timer>& timer) {
    if (!timer->isDone()) return false;
    timer->Dispose();
    return true;
  };
  timerList.erase(std::remove_if(timerList.begin(), timerList.end(), finished), timerList.end());
}

}  // namespace pawbeat
