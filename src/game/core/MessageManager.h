#pragma once
// The game's string-keyed publish/subscribe bus. A message carries 0 to 3 typed arguments; every listener of one
// name must have the same signature (arity and argument types), and a broadcast must match it exactly. Failures
// are one error line and the call is dropped (and stop a debug build: only a bug gets there). A broadcast runs the
// listener list as it stood when it began. Listeners take their arguments by value (int, float, bool, std::string ...).
// The game speaks to it through the typed messages of MessageNames.h, whose payload the compiler checks; the name-keyed
// calls underneath are what the typed ones run (and what the bus's own tests drive).
//
//   MessageManager::AddListener(MessageNames::OnHandleHit,
//   MessageManager::CallBack<int>::Bind<&GamePanel::OnHandleHit>(this));
//   MessageManager::BroadMessage(MessageNames::OnHandleHit, hitCount);

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Fail.h"
#include "engine/base/Log.h"
#include "game/core/Message.h"

namespace pawbeat {

class MessageManager {
 public:
  template <typename... Args>
  using CallBack = engine::Delegate<void(Args...)>;

  template <typename... Args>
  static void AddListener(std::string_view name, const CallBack<Args...>& callback) {
    static_assert(sizeof...(Args) <= 3, "a message carries at most three arguments");
    static_assert((std::is_same_v<Args, std::decay_t<Args>> && ...), "listeners take their arguments by value");
    if (!OnAddListener(name, callback)) return;
    auto& list = *messageDic.find(name)->second;
    if (!list.callbacks) list.callbacks = std::make_shared<Callbacks<Args...>>();
    std::static_pointer_cast<Callbacks<Args...>>(list.callbacks)->entries.push_back(callback);
    ++list.size;
  }

  // Removes the last entry equal to the callback, then drops the name when its list is empty.
  template <typename... Args>
  static void RemoveListener(std::string_view name, const CallBack<Args...>& callback) {
    auto it = messageDic.find(name);
    if (it == messageDic.end()) {
      LogRemovalOfUnknownName(sizeof...(Args), name);
      return;
    }
    Entry& entry = *it->second;
    if (entry.callbacks && entry.signature == Signature<Args...>()) {
      auto& entries = std::static_pointer_cast<Callbacks<Args...>>(entry.callbacks)->entries;
      for (size_t i = entries.size(); i-- > 0;) {
        if (entries[i] == callback) {
          entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
          --entry.size;
          break;
        }
      }
    }
    OnRemoveCallBack(name);
  }

  // Calls every listener of `name` in the order they were added. Text arguments given as literals travel as
  // std::string.
  template <typename... Args>
  static void BroadMessage(std::string_view name, Args&&... args) {
    BroadTyped<Carried<Args>...>(name, std::forward<Args>(args)...);
  }

  static bool IsExist(std::string_view name) { return messageDic.find(name) != messageDic.end(); }

  // As BroadMessage, for news that may have no listener yet (a screen not made): then nothing happens and
  // nothing is logged.
  template <typename... Args>
  static void BroadMessageIfHeard(std::string_view name, Args&&... args) {
    if (IsExist(name)) BroadMessage(name, std::forward<Args>(args)...);
  }

  // --- typed messages: the payload types are checked when compiling ---

  template <typename... Payload, typename... Args>
  static void AddListener(const Message<Payload...>& message, const CallBack<Args...>& callback) {
    static_assert(std::is_same_v<Message<Payload...>, Message<Args...>>,
                  "the listener takes other arguments than the message carries");
    AddListener(message.name, callback);
  }

  template <typename... Payload, typename... Args>
  static void RemoveListener(const Message<Payload...>& message, const CallBack<Args...>& callback) {
    static_assert(std::is_same_v<Message<Payload...>, Message<Args...>>,
                  "the listener takes other arguments than the message carries");
    RemoveListener(message.name, callback);
  }

  template <typename... Payload, typename... Given>
  static void BroadMessage(const Message<Payload...>& message, Given&&... given) {
    static_assert(std::is_same_v<Message<Payload...>, Message<Carried<Given>...>>,
                  "the broadcast gives other arguments than the message carries");
    BroadTyped<Payload...>(message.name, std::forward<Given>(given)...);
  }

  // For news that may have no listener yet (a screen not made): then nothing happens and nothing is logged.
  template <typename... Payload, typename... Given>
  static void BroadMessageIfHeard(const Message<Payload...>& message, Given&&... given) {
    if (IsExist(message)) BroadMessage(message, std::forward<Given>(given)...);
  }

  template <typename... Payload>
  static bool IsExist(const Message<Payload...>& message) {
    return IsExist(message.name);
  }

  template <typename... Payload>
  static size_t ListenerCount(const Message<Payload...>& message) {
    return ListenerCount(message.name);
  }

  // The admission test of AddListener: creates the entry, admits into an empty list or one of the same signature;
  // otherwise logs "the messageName is exist" + name and refuses.
  template <typename... Args>
  static bool OnAddListener(std::string_view name, const CallBack<Args...>& /*callback*/) {
    Entry& entry = EntryFor(name);
    if (entry.size == 0) {
      if (entry.signature != Signature<Args...>()) entry.callbacks.reset();
      entry.signature = Signature<Args...>();
      return true;
    }
    if (entry.signature != Signature<Args...>()) {
      engine::Log::Error("the messageName is exist" + std::string(name));
      engine::StopInDebugBuild("a listener of another signature than the message's");
      return false;
    }
    return true;
  }

  // Drops the entry of `name` when its list is empty.
  static void OnRemoveCallBack(std::string_view name);
  static void ClearAllMessage();

  // Listeners currently registered under `name` (0 when it has no entry).
  static size_t ListenerCount(std::string_view name);

 private:
  struct Entry {
    std::type_index signature = typeid(void);
    std::shared_ptr<void> callbacks;  // Callbacks<Args...> of the signature
    size_t size = 0;
  };
  template <typename... Args>
  struct Callbacks {
    std::vector<CallBack<Args...>> entries;
  };

  // Literals and character pointers travel as std::string; everything else by its own decayed type.
  template <typename A>
  using Carried =
      std::conditional_t<std::is_same_v<std::decay_t<A>, const char*> || std::is_same_v<std::decay_t<A>, char*>,
                         std::string, std::decay_t<A>>;

  template <typename... Args>
  static std::type_index Signature() {
    return typeid(CallBack<Args...>);
  }

  template <typename... Args, typename... Given>
  static void BroadTyped(std::string_view name, Given&&... given) {
    auto it = messageDic.find(name);
    if (it == messageDic.end()) {
      engine::Log::Error("the message name is not exist" + std::string(name));
      return;
    }
    // Keep the entry alive: a listener may remove the last listener (dropping the entry) or clear the bus.
    std::shared_ptr<Entry> entry = it->second;
    if (entry->size == 0 || entry->signature != Signature<Args...>()) {
      engine::Log::Error("the call Back is null, the callBack type is not same" + std::string(name));
      if (entry->size > 0) engine::StopInDebugBuild("a broadcast of another signature than its listeners'");
      return;
    }
    // The list as it stood when the broadcast began.
    const std::vector<CallBack<Args...>> snapshot =
        std::static_pointer_cast<Callbacks<Args...>>(entry->callbacks)->entries;
    for (const auto& callback : snapshot) callback(Args(given)...);
  }

  static Entry& EntryFor(std::string_view name);
  static void LogRemovalOfUnknownName(size_t arity, std::string_view name);

  static inline std::map<std::string, std::shared_ptr<Entry>, std::less<>> messageDic;
};

}  // namespace pawbeat
