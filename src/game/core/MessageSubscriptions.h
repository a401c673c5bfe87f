#pragma once
// The bus listeners of one receiver in one list: each Listen adds a listener and keeps its removal, and
// RemoveAll takes back exactly what was added, so a screen's registration and removal cannot disagree.

#include <functional>
#include <vector>

#include "game/core/MessageManager.h"

namespace pawbeat {

class MessageSubscriptions {
 public:
  template <typename... Payload, typename... Args>
  void Listen(const Message<Payload...>& message, const MessageManager::CallBack<Args...>& callback) {
    MessageManager::AddListener(message, callback);
    removals_.push_back([message, callback] {
      // A game reset may have emptied the bus before the receiver goes.
      if (MessageManager::IsExist(message)) MessageManager::RemoveListener(message, callback);
    });
  }
  bool Empty() const { return removals_.empty(); }
  void RemoveAll() {
    for (auto& remove : removals_) remove();
    removals_.clear();
  }

 private:
  std::vector<std::function<void()>> removals_;
};

}  // namespace pawbeat
