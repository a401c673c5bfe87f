/*
 * Keeps one clock and one worker as a pair, created on first use with the steady clock and always
 * swapped together by Install. The worker holds a reference to its clock, so the clock has to
 * outlive it. References from Clock and Worker end with the next switch or Reset, so callers
 * should fetch them afresh.
 */
#include "engine/sdk/SdkRuntime.h"

#include <memory>
#include <mutex>

namespace engine {
namespace {

struct RuntimeState {
  std::mutex mutex;
  std::unique_ptr<SdkClock> clock;
  // Points into the clock above when that is the manual one, otherwise null; it owns nothing.
  ManualSdkClock* manual = nullptr;
  std::unique_ptr<SdkWorker> worker;
};

RuntimeState& State() {
  static RuntimeState state;
  return state;
}

void Install(std::unique_ptr<SdkClock> clock, ManualSdkClock* manual) {
  RuntimeState& s = State();
  std::unique_ptr<SdkWorker> oldWorker;
  // Keeps the old clock alive until the function returns, after the old worker, which still reads
  // it, has been joined.
  std::unique_ptr<SdkClock> oldClock;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    oldWorker = std::move(s.worker);
    oldClock = std::move(s.clock);
    s.clock = std::move(clock);
    s.manual = manual;
    if (s.clock) s.worker = std::make_unique<SdkWorker>(*s.clock);
  }
  // Joined outside the lock: a task still running may itself ask for the worker.
  oldWorker.reset();
}

void EnsureInstalled() {
  bool missing = false;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    missing = !State().worker;
  }
  // Called after the check's lock is released, since Install locks the same mutex.
  if (missing) Install(std::make_unique<SteadySdkClock>(), nullptr);
}

}  // namespace

const SdkClock& SdkRuntime::Clock() {
  EnsureInstalled();
  return *State().clock;
}

SdkWorker& SdkRuntime::Worker() {
  EnsureInstalled();
  return *State().worker;
}

void SdkRuntime::UseManualClock() {
  auto clock = std::make_unique<ManualSdkClock>();
  ManualSdkClock* manual = clock.get();
  Install(std::move(clock), manual);
}

void SdkRuntime::UseSteadyClock() { Install(std::make_unique<SteadySdkClock>(), nullptr); }

bool SdkRuntime::IsManual() {
  EnsureInstalled();
  return State().manual != nullptr;
}

void SdkRuntime::Advance(double seconds) {
  EnsureInstalled();
  if (!State().manual) return;
  State().manual->Advance(seconds);
  // The clock moves first, so a task due at 1.5 runs before this returns when the clock goes from
  // 1.0 to 1.5.
  State().worker->WaitIdle();
}

void SdkRuntime::Settle() { Worker().WaitIdle(); }

// With no clock there is no worker either; the next access builds the steady pair.
void SdkRuntime::Reset() { Install(nullptr, nullptr); }

}  // namespace engine
