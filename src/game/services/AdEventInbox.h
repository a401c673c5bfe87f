#pragma once
// Where the advert SDK's worker thread leaves its events for the advert service's per-frame step: the worker only
// pushes, the main thread takes everything at once. The initialisation result travels the same way.

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/sdk/AdTypes.h"

namespace pawbeat {

class AdEventInbox {
 public:
  void Push(const engine::AdEvent& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
  }
  void PushInitResult(bool success) {
    std::lock_guard<std::mutex> lock(mutex_);
    initResults_.push_back(success);
  }
  std::vector<engine::AdEvent> TakeEvents() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<engine::AdEvent> out(events_.begin(), events_.end());
    events_.clear();
    return out;
  }
  std::vector<bool> TakeInitResults() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<bool> out(initResults_.begin(), initResults_.end());
    initResults_.clear();
    return out;
  }

 private:
  std::mutex mutex_;
  std::deque<engine::AdEvent> events_;
  std::deque<bool> initResults_;
};

}  // namespace pawbeat
