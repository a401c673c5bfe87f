// The page has one thread: the SDK stand-ins' tasks run from a browser timer between frames instead, in the
// same order (due time, then posting order). Their receivers only set flags and queue events, as on the desktop.

#include "engine/sdk/SdkWorker.h"

#include <emscripten/eventloop.h>

#include <algorithm>
#include <map>

namespace engine {
namespace {
// How often the timer looks for due tasks, as the desktop worker's longest wait.
constexpr double kTickMs = 20.0;

void Tick(void* self) { static_cast<SdkWorker*>(self)->WaitIdle(); }

// Each worker's browser timer (the header's thread member stays unused here).
std::map<const SdkWorker*, long>& Timers() {
  static std::map<const SdkWorker*, long> timers;
  return timers;
}
}  // namespace

SdkWorker::SdkWorker(const SdkClock& clock) : clock_(clock) {
  Timers()[this] = emscripten_set_interval(Tick, kTickMs, this);
}

SdkWorker::~SdkWorker() {
  emscripten_clear_interval(Timers()[this]);
  Timers().erase(this);
  stop_ = true;
  tasks_.clear();
  dueOf_.clear();
}

uint64_t SdkWorker::Post(double delaySeconds, Task task) {
  const uint64_t id = nextId_++;
  const double due = clock_.Now() + std::max(0.0, delaySeconds);
  tasks_.emplace(std::make_pair(due, id), std::move(task));
  dueOf_[id] = due;
  return id;
}

bool SdkWorker::Cancel(uint64_t id) {
  auto it = dueOf_.find(id);
  if (it == dueOf_.end()) return false;
  tasks_.erase(std::make_pair(it->second, id));
  dueOf_.erase(it);
  return true;
}

void SdkWorker::Wake() {}

size_t SdkWorker::Pending() const { return tasks_.size(); }

bool SdkWorker::IdleLocked() const {
  return !running_ && (tasks_.empty() || tasks_.begin()->first.first > clock_.Now());
}

// Runs every due task now, including those they post for the present.
void SdkWorker::WaitIdle() {
  if (running_) return;  // a task's own call: the loop below goes on after it
  while (!stop_ && !tasks_.empty() && tasks_.begin()->first.first <= clock_.Now()) {
    auto node = tasks_.extract(tasks_.begin());
    dueOf_.erase(node.key().second);
    running_ = true;
    node.mapped()();
    running_ = false;
  }
}

void SdkWorker::Loop() {}

}  // namespace engine
