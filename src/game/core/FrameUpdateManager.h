#pragma once
// The per-frame hub. Managers and screens register callbacks without arguments on three lists; the app's frame
// loop calls RunUpdate once per rendered frame, RunFixedUpdate once per fixed physics step and RunLateUpdate once
// per frame after every frame update of the scene. Each run calls its list in registration order, as the list
// stood when the run began; a callback registered twice runs twice.
//
// Registering first obtains the hub object (creating it on first use); destroying that object empties all lists.

#include "engine/base/CallbackList.h"
#include "engine/base/Delegate.h"
#include "game/core/SceneSingleton.h"

namespace pawbeat {

class FrameUpdateManager : public SceneSingleton<FrameUpdateManager> {
 public:
  using Callback = engine::Delegate<void()>;
  using CallbackList = engine::CallbackList<void()>;

  // Appends the callback; when no hub instance can be obtained, logs "the instance is null" and drops it.
  static void RegisterUpdate(const Callback& callback);
  static void RegisterFixedUpdate(const Callback& callback);
  static void RegisterLateUpdate(const Callback& callback);

  // Remove the last entry equal to the callback; nothing when absent. They never create the hub.
  static void RemoveUpdate(const Callback& callback);
  static void RemoveFixedUpdate(const Callback& callback);
  static void RemoveLateUpdate(const Callback& callback);

  // The steps the frame loop calls.
  static void RunUpdate();
  static void RunFixedUpdate();
  static void RunLateUpdate();

  static const CallbackList& UpdateAction() { return updateAction; }
  static const CallbackList& FixedUpdateAction() { return fixedUpdateAction; }
  static const CallbackList& LateUpdateAction() { return lateUpdateAction; }

 protected:
  void OnDestroy() override;

 private:
  static void Register(CallbackList& list, const Callback& callback);
  static void ClearLists();

  static inline CallbackList updateAction;
  static inline CallbackList fixedUpdateAction;
  static inline CallbackList lateUpdateAction;
};

}  // namespace pawbeat
