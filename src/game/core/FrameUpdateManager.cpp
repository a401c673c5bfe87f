#include "game/core/FrameUpdateManager.h"

#include "engine/base/Log.h"

namespace pawbeat {

void FrameUpdateManager::Register(CallbackList& list, const Callback& callback) {
  static bool registered = (GameReset::RegisterRelease([] { ClearLists(); }), true);
  (void)registered;
  if (!Instance()) {
    engine::Log::Error("the instance is null");
    return;
  }
  list.Add(callback);
}

void FrameUpdateManager::RegisterUpdate(const Callback& callback) { Register(updateAction, callback); }
void FrameUpdateManager::RegisterFixedUpdate(const Callback& callback) { Register(fixedUpdateAction, callback); }
void FrameUpdateManager::RegisterLateUpdate(const Callback& callback) { Register(lateUpdateAction, callback); }

void FrameUpdateManager::RemoveUpdate(const Callback& callback) { updateAction.Remove(callback); }
void FrameUpdateManager::RemoveFixedUpdate(const Callback& callback) { fixedUpdateAction.Remove(callback); }
void FrameUpdateManager::RemoveLateUpdate(const Callback& callback) { lateUpdateAction.Remove(callback); }

// The lists are only ever filled while a hub exists, and emptied when it goes, so running them needs no lookup.
void FrameUpdateManager::RunUpdate() { updateAction.Invoke(); }
void FrameUpdateManager::RunFixedUpdate() { fixedUpdateAction.Invoke(); }
void FrameUpdateManager::RunLateUpdate() { lateUpdateAction.Invoke(); }

void FrameUpdateManager::OnDestroy() {
  const bool wasInstance = IsInstance(this);
  SceneSingleton<FrameUpdateManager>::OnDestroy();
  // A duplicate hub going away leaves the live hub's lists alone.
  if (wasInstance) ClearLists();
}

void FrameUpdateManager::ClearLists() {
  updateAction.Clear();
  fixedUpdateAction.Clear();
  lateUpdateAction.Clear();
}

}  // namespace pawbeat
