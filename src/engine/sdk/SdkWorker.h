#pragma once
// The background thread of the SDK stand-ins. Tasks are posted with a delay on an SdkClock and run on this thread
// in order of due time (ties in posting order), as a real SDK delivers its callbacks from its own threads.
// Whoever receives such a callback may only set flags or queue events for the main thread.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/sdk/SdkClock.h"

namespace engine {

class SdkWorker {
 public:
  using Task = std::function<void()>;

  explicit SdkWorker(const SdkClock& clock);
  ~SdkWorker();  // drops the tasks not yet run and joins the thread
  SdkWorker(const SdkWorker&) = delete;
  SdkWorker& operator=(const SdkWorker&) = delete;

  // Runs `task` on the worker once `delaySeconds` have passed on the clock; returns an id for Cancel.
  uint64_t Post(double delaySeconds, Task task);
  // Removes a task that has not started; false when it already ran or never existed.
  bool Cancel(uint64_t id);
  // Tells the worker that a manual clock moved.
  void Wake();
  // Blocks until every task due by the clock's present time has run, including tasks those tasks posted
  // for the present. Must not be called from a task.
  void WaitIdle();
  // Tasks waiting (due or not).
  size_t Pending() const;

 private:
  void Loop();
  bool IdleLocked() const;

  const SdkClock& clock_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  // (due time, sequence) -> task; the sequence keeps equal due times in posting order and serves as the id.
  std::map<std::pair<double, uint64_t>, Task> tasks_;
  std::map<uint64_t, double> dueOf_;
  uint64_t nextId_ = 1;
  bool running_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine
