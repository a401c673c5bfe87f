#pragma once
// A named object of the scene: an active flag, a layer (0-31), one Transform (its place in the hierarchy) and a
// list of components it owns. Objects are created through GameObject::Create or Scene::CreateObject and belong to
// their parent (or to the scene, for roots); the game keeps plain pointers, valid until the object is destroyed.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/ChangeLog.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject {
 public:
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // A new active object on layer 0, last child of `parent` or a root of the active scene.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // Object at "Root/Child/Grandchild" from the active scene's roots (inactive objects included), or nullptr.
  static GameObject* Find(std::string_view path);
  // Destroyed at the end of the frame in which `delaySeconds` of scene time have passed (see Scene::EndFrame).
  static void Destroy(GameObject* object, float delaySeconds = 0.0f);
  // Destroyed at once, with its subtree: hooks run, then memory is freed and pointers to it dangle. Asked for from
  // inside a hook, it happens as soon as the operation delivering that hook has finished.
  static void DestroyImmediate(GameObject* object);
  // The same for many objects at once, in time linear in the objects and their siblings: each parent's list of
  // children is swept once instead of searched once per object (a pool of thousands emptied together).
  static void DestroyImmediate(const std::vector<GameObject*>& objects);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int Layer() const { return layer_; }
  // Layers outside 0-31 are refused with an error line.
  void SetLayer(int layer);
  // Sets the layer of the object and every descendant.
  void SetLayerRecursively(int layer);

  Transform* GetTransform() { return &transform_; }
  const Transform* GetTransform() const { return &transform_; }
  Scene* GetScene() const { return scene_; }

  // Adds a component, then runs its Awake and, when it is live, its OnEnable.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), true);
    return raw;
  }
  // Adds an already made component (e.g. from the registry); `awake` false leaves Awake to the caller.
  Component* AddComponent(std::unique_ptr<Component> component, bool awake = true);

  // First component of type T on this object, or nullptr.
  template <typename T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
  }
  // First T on this object or a descendant, depth first in sibling order; inactive objects are skipped unless asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : transform_.children_) {
      if (T* found = child->template GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  // Every T on this object and its descendants, depth first in sibling order.
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren<T>(found, includeInactive);
    return found;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Runs OnDisable (if live) and OnDestroy, then frees the component.
  void RemoveComponent(Component* component);

  // From now on the object notes `tag` in `log` when it may have moved (its own or an ancestor's placement, or
  // its parent) or its own activity changed.
  void WatchChanges(std::shared_ptr<ChangeLog> log, std::size_t tag) {
    changeLog_ = std::move(log);
    changeTag_ = tag;
  }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;

  void NoteChange() {
    if (changeLog_) changeLog_->Note(changeTag_);
  }

  GameObject(std::string name, Scene* scene);

  void Attach(std::unique_ptr<Component> component, bool awake);
  template <typename T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    for (const auto& child : transform_.children_) child->template CollectInChildren<T>(found, includeInactive);
  }
  // Recomputes activeInHierarchy for the subtree and delivers OnEnable/OnDisable where it changed.
  void RefreshActive(bool parentActive);
  // Runs OnDestroy hooks across the subtree (children first) and forgets pending destroys inside it.
  void NotifyDestroy();

  std::string name_;
  Scene* scene_;
  std::shared_ptr<ChangeLog> changeLog_;
  std::size_t changeTag_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool destroyPending_ = false;
  int layer_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine
