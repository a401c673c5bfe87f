#pragma once
// An ordered multicast list of delegates. Invoke runs the list as it stood when the call began: callbacks added
// or removed by a callback take effect from the next call. Remove takes out the last entry equal to the callback.

#include <algorithm>
#include <vector>

#include "engine/base/Delegate.h"

namespace engine {

template <typename Signature>
class CallbackList;

template <typename... Args>
class CallbackList<void(Args...)> {
 public:
  using Callback = Delegate<void(Args...)>;

  void Add(const Callback& callback) { entries_.push_back(callback); }

  // Removes the last entry equal to the callback; returns whether one was found.
  bool Remove(const Callback& callback) {
    auto it = std::find(entries_.rbegin(), entries_.rend(), callback);
    if (it == entries_.rend()) return false;
    entries_.erase(std::next(it).base());
    return true;
  }

  void Invoke(Args... args) const {
    if (entries_.empty()) return;
    std::vector<Callback> snapshot = entries_;
    for (const Callback& cb : snapshot) cb(args...);
  }

  bool Empty() const { return entries_.empty(); }
  size_t Size() const { return entries_.size(); }
  void Clear() { entries_.clear(); }
  const std::vector<Callback>& Entries() const { return entries_; }

 private:
  std::vector<Callback> entries_;
};

}  // namespace engine
