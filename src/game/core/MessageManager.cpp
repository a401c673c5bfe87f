#include "game/core/MessageManager.h"

#include "game/core/GameReset.h"

namespace pawbeat {

MessageManager::Entry& MessageManager::EntryFor(std::string_view name) {
  static bool registered = (GameReset::RegisterRelease([] { ClearAllMessage(); }), true);
  (void)registered;
  auto it = messageDic.find(name);
  if (it == messageDic.end()) it = messageDic.emplace(std::string(name), std::make_shared<Entry>()).first;
  return *it->second;
}

void MessageManager::OnRemoveCallBack(std::string_view name) {
  auto it = messageDic.find(name);
  if (it != messageDic.end() && it->second->size == 0) messageDic.erase(it);
}

void MessageManager::ClearAllMessage() { messageDic.clear(); }

size_t MessageManager::ListenerCount(std::string_view name) {
  auto it = messageDic.find(name);
  return it == messageDic.end() ? 0 : it->second->size;
}

void MessageManager::LogRemovalOfUnknownName(size_t arity, std::string_view name) {
  // The forms differ in what they say: the two-argument form ends its text with a blank, the three-argument
  // form says nothing at all.
  if (arity <= 1) {
    engine::Log::Error("the message name is not exist" + std::string(name));
  } else if (arity == 2) {
    engine::Log::Error("the message name is not exist " + std::string(name));
  }
}

}  // namespace pawbeat
