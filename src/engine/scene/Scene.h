#pragma once
// The scene: the root objects, the pending delayed destroys and the components waiting for their Start. There is
// one active scene, reached statically; tests reset it to an empty one between cases.
//
// The frame loop calls RunStarts() before the frame's updates and EndFrame(now) last: EndFrame destroys every
// object whose delayed destroy has come due at `now` (seconds of scene time, normally the game clock).
//
// A DestroyImmediate asked for from inside a hook (or while an operation is still delivering hooks) waits until
// that operation has finished, so no loop over objects or components ever walks into freed memory.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene& Active();
  // Destroys every object of the active scene (hooks run), drops the template cache and starts an empty scene.
  static void ResetActive();

  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
  GameObject* Find(std::string_view path) const;

  // First component of type T in the scene, depth first over the roots in order.
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& root : roots_) {
      if (T* found = root->template GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  // Scene time as last told by EndFrame (or SetTime); delayed destroys count from it.
  double Now() const { return now_; }
  void SetTime(double now) { now_ = now; }
  void ScheduleDestroy(GameObject* object, float delaySeconds);
  void EndFrame(double now);
  // Runs Start on every live component that has not started yet, in the order they were added (or last became
  // live). A component that is not live leaves the queue and comes back when it becomes live, so switched-off
  // objects cost nothing frame after frame.
  void RunStarts();

 private:
  friend class GameObject;
  friend class Transform;
  friend class HookScope;
  friend class ComponentHooks;

  struct PendingDestroy {
    GameObject* object;
    double due;
  };
  void ForgetPending(GameObject* object);
  void QueueStart(Component* component);
  void ForgetStart(Component* component);
  void DestroyAll();
  void EnterHooks() { ++hookDepth_; }
  // Leaving the outermost hook-delivering operation runs the immediate destroys asked for inside it.
  void LeaveHooks();
  void DeferImmediate(GameObject* object);

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<PendingDestroy> pending_;
  std::vector<Component*> startQueue_;
  std::uint64_t startOrders_ = 0;     // the last order handed to a component joining the queue
  std::uint64_t queuedOrder_ = 0;     // the latest order in the queue
  bool startQueueUnordered_ = false;  // a component came back behind one that joined after it
  double now_ = 0.0;
  int hookDepth_ = 0;
  bool hasDeferred_ = false;
};

}  // namespace engine
