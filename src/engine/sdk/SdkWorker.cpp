/*
 * Runs delayed tasks one at a time on its own thread, ordered by due time on the given clock. Post
 * and Cancel keep two maps in step under one mutex: the ordered queue and an index from id to due
 * time. The loop takes the earliest due task, and WaitIdle blocks until nothing is running or due.
 */
#include "engine/sdk/SdkWorker.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {
// A real-time clock is polled at least this often, so a task is never late by more than this.
constexpr double kMaxWaitSeconds = 0.02;
}  // namespace

SdkWorker::SdkWorker(const SdkClock& clock) : clock_(clock) {
  thread_ = std::thread([this] { Loop(); });
}

SdkWorker::~SdkWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    tasks_.clear();
    dueOf_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

uint64_t SdkWorker::Post(double delaySeconds, Task task) {
  uint64_t id = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    id = nextId_++;
    const double due = clock_.Now() + std::max(0.0, delaySeconds);
    // The id breaks ties, so tasks due at the same time run in posting order.
    tasks_.emplace(std::make_pair(due, id), std::move(task));
    dueOf_[id] = due;
  }
  wake_.notify_all();
  return id;
}

bool SdkWorker::Cancel(uint64_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = dueOf_.find(id);
  // A task that has started is no longer indexed, so it cannot be cancelled.
  if (it == dueOf_.end()) return false;
  tasks_.erase(std::make_pair(it->second, id));
  dueOf_.erase(it);
  idle_.notify_all();
  return true;
}

void SdkWorker::Wake() { wake_.notify_all(); }

size_t SdkWorker::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tasks_.size();
}

bool SdkWorker::IdleLocked() const {
  return !running_ && (tasks_.empty() || tasks_.begin()->first.first > clock_.Now());
}

void SdkWorker::WaitIdle() {
  wake_.notify_all();
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return stop_ || IdleLocked(); });
}

void SdkWorker::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    if (!tasks_.empty() && tasks_.begin()->first.first <= clock_.Now()) {
      auto node = tasks_.extract(tasks_.begin());
      dueOf_.erase(node.key().second);
      running_ = true;
      // Unlocked so that the task itself may call Post or Cancel.
      lock.unlock();
      node.mapped()();
      lock.lock();
      running_ = false;
      continue;
    }
    idle_.notify_all();
    // A task due in 0.5 s gives a wait of 0.02, one due in 0.005 s a wait of 0.005.
    const double wait =
        tasks_.empty() ? kMaxWaitSeconds : std::clamp(tasks_.begin()->first.first - clock_.Now(), 0.0, kMaxWaitSeconds);
    wake_.wait_for(lock, std::chrono::duration<double>(wait));
  }
  idle_.notify_all();
}

}  // namespace engine
