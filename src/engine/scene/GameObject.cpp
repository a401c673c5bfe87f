#include "engine/scene/GameObject.h"

#include <fmt/format.h>

#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/scene/ComponentHooks.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Scene::Active().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view path) { return Scene::Active().Find(path); }

void GameObject::Destroy(GameObject* object, float delaySeconds) {
  if (!object) return;
  object->scene_->ScheduleDestroy(object, delaySeconds);
}

void GameObject::DestroyImmediate(GameObject* object) {
  if (!object || object->destroying_) return;
  Scene* scene = object->scene_;
  if (scene->hookDepth_ > 0) {
    scene->DeferImmediate(object);
    return;
  }
  // The scope spans the unlink too: destroys asked for by the hooks run only once this object is gone.
  HookScope scope(scene);
  object->NotifyDestroy();
  // Hooks have run with the hierarchy intact; now unlink and free the subtree.
  // Searched from the back: the newest objects are the ones torn down most (pools emptied newest first), and
  // erasing near the end moves few siblings.
  auto& siblings = object->transform_.SiblingList();
  for (auto it = siblings.end(); it != siblings.begin();) {
    --it;
    if (it->get() == object) {
      std::unique_ptr<GameObject> doomed = std::move(*it);
      siblings.erase(it);
      return;
    }
  }
}

void GameObject::DestroyImmediate(const std::vector<GameObject*>& objects) {
  std::vector<GameObject*> doomed;
  doomed.reserve(objects.size());
  for (GameObject* object : objects) {
    if (!object || object->destroying_) continue;
    if (object->scene_->hookDepth_ > 0) {
      object->scene_->DeferImmediate(object);
      continue;
    }
    doomed.push_back(object);
  }
  if (doomed.empty()) return;
  HookScope scope(doomed.front()->scene_);
  // Hooks run first with the hierarchy intact; an object already torn down with its parent is skipped.
  std::vector<GameObject*> notified;
  notified.reserve(doomed.size());
  for (GameObject* object : doomed) {
    if (object->destroying_) continue;
    object->NotifyDestroy();
    notified.push_back(object);
  }
  // Descendants of another doomed object go with that one; the rest leave their sibling lists in one sweep each.
  std::unordered_set<const GameObject*> set(notified.begin(), notified.end());
  std::vector<std::vector<std::unique_ptr<GameObject>>*> lists;
  std::unordered_set<const void*> listed;
  for (GameObject* object : notified) {
    bool underAnother = false;
    for (const Transform* up = object->transform_.parent_; up && !underAnother; up = up->parent_) {
      underAnother = set.count(up->owner_) != 0;
    }
    if (underAnother) {
      set.erase(object);
      continue;
    }
    auto& siblings = object->transform_.SiblingList();
    if (listed.insert(&siblings).second) lists.push_back(&siblings);
  }
  std::vector<std::unique_ptr<GameObject>> freed;
  freed.reserve(set.size());
  for (auto* siblings : lists) {
    auto keep = siblings->begin();
    for (auto it = siblings->begin(); it != siblings->end(); ++it) {
      if (set.count(it->get()) != 0) {
        freed.push_back(std::move(*it));
      } else {
        if (keep != it) *keep = std::move(*it);
        ++keep;
      }
    }
    siblings->erase(keep, siblings->end());
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ != active) NoteChange();
  activeSelf_ = active;
  HookScope scope(scene_);
  const Transform* parent = transform_.parent_;
  // A root counts as having an active parent. Under an inactive parent this call delivers nothing,
  // but activeSelf_ is remembered and takes effect once the parent becomes active.
  RefreshActive(parent ? parent->owner_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;  // nothing below can change either
  activeInHierarchy_ = now;
  // Uses an index rather than iterators, because a hook may add components and reallocate the
  // vector.
  for (size_t i = 0; i < components_.size(); ++i) ComponentHooks::UpdateLive(components_[i].get());
  for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->RefreshActive(now);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error(fmt::format("scene: SetLayer: layer {} out of range 0-31 on {}", layer, name_));
    return;
  }
  layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  // A refused layer leaves layer_ as it was, so passing 40 logs one error here instead of one per
  // descendant.
  if (layer_ != layer) return;
  for (auto& child : transform_.children_) child->SetLayerRecursively(layer);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, bool awake) {
  Component* raw = component.get();
  if (raw) Attach(std::move(component), awake);
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component, bool awake) {
  Component* raw = component.get();
  raw->owner_ = this;
  components_.push_back(std::move(component));
  // Queued even when awake is false: TryStart leaves it waiting until Awake has run.
  scene_->QueueStart(raw);
  if (awake) {
    HookScope scope(scene_);
    ComponentHooks::Awaken(raw);
  }
}

void GameObject::RemoveComponent(Component* component) {
  for (auto it = components_.begin(); it != components_.end(); ++it) {
    if (it->get() != component) continue;
    HookScope scope(scene_);
    ComponentHooks::Retire(component);
    scene_->ForgetStart(component);
    // The hooks may have added or removed components: find it again before erasing.
    for (auto again = components_.begin(); again != components_.end(); ++again) {
      if (again->get() == component) {
        components_.erase(again);
        break;
      }
    }
    return;
  }
}

void GameObject::NotifyDestroy() {
  destroying_ = true;
  if (destroyPending_) scene_->ForgetPending(this);
  // A child already told (destroyed in the same batch before its parent) is not told twice.
  for (size_t i = 0; i < transform_.children_.size(); ++i) {
    if (!transform_.children_[i]->destroying_) transform_.children_[i]->NotifyDestroy();
  }
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* component = components_[i].get();
    ComponentHooks::Retire(component);
    if (!ComponentHooks::Started(component)) scene_->ForgetStart(component);
  }
}

}  // namespace engine
