#pragma once
// Internal to the scene module: the one place that delivers component hooks, so every path (AddComponent,
// activation, templates, destroy) applies the same rules.

namespace engine {

class Component;
class Scene;

// Marks an operation that may deliver hooks; see Scene (immediate destroys wait for the outermost scope).
class HookScope {
 public:
  explicit HookScope(Scene* scene);
  ~HookScope();
  HookScope(const HookScope&) = delete;
  HookScope& operator=(const HookScope&) = delete;

 private:
  Scene* scene_;
};

class ComponentHooks {
 public:
  // Awake once, then OnEnable if the component is live.
  static void Awaken(Component* component);
  // Delivers OnEnable/OnDisable when "awoken, enabled and active in hierarchy" changed since the last delivery.
  static void UpdateLive(Component* component);
  // OnDisable if live, then OnDestroy if it was awoken.
  static void Retire(Component* component);
  // Runs Start if live and not started yet; true when the component is done with Start.
  static bool TryStart(Component* component);
  static bool Started(const Component* component);
};

}  // namespace engine
