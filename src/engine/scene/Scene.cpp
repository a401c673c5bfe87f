#include "engine/scene/Scene.h"

#include <algorithm>
#include <limits>

#include "engine/scene/ComponentHooks.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {

constexpr double kImmediate = -std::numeric_limits<double>::infinity();

std::unique_ptr<Scene>& ActiveSlot() {
  static std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  return scene;
}

}  // namespace

Scene::Scene() = default;

// Frees without hooks: a scene dies with the process or after ResetActive already ran them.
Scene::~Scene() = default;

Scene& Scene::Active() { return *ActiveSlot(); }

void Scene::ResetActive() {
  ActiveSlot()->DestroyAll();
  ActiveSlot() = std::make_unique<Scene>();
  Templates::ClearCache();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  std::unique_ptr<GameObject> object(new GameObject(std::move(name), parent ? parent->owner_->scene_ : this));
  GameObject* raw = object.get();
  if (parent) {
    raw->transform_.parent_ = parent;
    raw->activeInHierarchy_ = parent->owner_->activeInHierarchy_;
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  return raw;
}

GameObject* Scene::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->Name() != rootName) continue;
    if (slash == std::string_view::npos) return root.get();
    Transform* found = root->transform_.Find(path.substr(slash + 1));
    if (found) return found->GetGameObject();
  }
  return nullptr;
}

void Scene::ScheduleDestroy(GameObject* object, float delaySeconds) {
  if (!object || object->destroying_) return;
  pending_.push_back({object, now_ + std::max(0.0f, delaySeconds)});
  object->destroyPending_ = true;
}

void Scene::EndFrame(double now) {
  now_ = now;
  // A destroy may retire other entries (its descendants) and hooks may schedule more: entries are cleared to
  // nullptr rather than erased while walking, and the list is read afresh each step.
  constexpr double kSlack = 1e-6;  // a float delay such as 0.3f is a hair above 0.3
  for (size_t i = 0; i < pending_.size(); ++i) {
    GameObject* object = pending_[i].object;
    if (object && pending_[i].due <= now + kSlack) GameObject::DestroyImmediate(object);
  }
  std::erase_if(pending_, [](const PendingDestroy& entry) { return entry.object == nullptr; });
}

void Scene::ForgetPending(GameObject* object) {
  for (auto& entry : pending_) {
    if (entry.object == object) entry.object = nullptr;
  }
  object->destroyPending_ = false;
}

// Each queued component knows its place, so leaving the queue is constant time: components that never start
// (on inactive objects) stay queued, and a teardown of thousands of them must not scan the queue for each.
void Scene::QueueStart(Component* component) {
  if (component->startSlot_ != Component::kNoStartSlot) return;
  if (component->startOrder_ == 0) component->startOrder_ = ++startOrders_;
  if (component->startOrder_ < queuedOrder_) startQueueUnordered_ = true;
  queuedOrder_ = std::max(queuedOrder_, component->startOrder_);
  component->startSlot_ = startQueue_.size();
  startQueue_.push_back(component);
}

void Scene::ForgetStart(Component* component) {
  std::size_t slot = component->startSlot_;
  if (slot < startQueue_.size() && startQueue_[slot] == component) startQueue_[slot] = nullptr;
  component->startSlot_ = Component::kNoStartSlot;
}

HookScope::HookScope(Scene* scene) : scene_(scene) { scene_->EnterHooks(); }
HookScope::~HookScope() { scene_->LeaveHooks(); }

void Scene::DeferImmediate(GameObject* object) {
  pending_.push_back({object, kImmediate});
  object->destroyPending_ = true;
  hasDeferred_ = true;
}

void Scene::LeaveHooks() {
  if (--hookDepth_ > 0 || !hasDeferred_) return;
  hasDeferred_ = false;
  // Entries are only cleared here, never erased: a destroy below may flush again and EndFrame compacts the list.
  for (size_t i = 0; i < pending_.size(); ++i) {
    if (pending_[i].object && pending_[i].due == kImmediate) GameObject::DestroyImmediate(pending_[i].object);
  }
}

void Scene::RunStarts() {
  HookScope scope(this);
  if (startQueueUnordered_) {
    // Components that came back when they became live take their first place again.
    std::erase(startQueue_, nullptr);
    std::stable_sort(startQueue_.begin(), startQueue_.end(),
                     [](const Component* a, const Component* b) { return a->startOrder_ < b->startOrder_; });
    for (std::size_t i = 0; i < startQueue_.size(); ++i) startQueue_[i]->startSlot_ = i;
    startQueueUnordered_ = false;
  }
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* component = startQueue_[i];
    if (!component) continue;
    // Started, or not live: either way it leaves the queue (UpdateLive brings a waiting one back).
    ComponentHooks::TryStart(component);
    startQueue_[i] = nullptr;
    component->startSlot_ = Component::kNoStartSlot;
  }
  std::size_t kept = 0;
  for (Component* component : startQueue_) {
    if (!component) continue;
    component->startSlot_ = kept;
    startQueue_[kept++] = component;
  }
  startQueue_.resize(kept);
  queuedOrder_ = kept > 0 ? startQueue_.back()->startOrder_ : 0;
}

void Scene::DestroyAll() {
  while (!roots_.empty()) {
    GameObject* root = roots_.back().get();
    if (root->destroying_) {
      roots_.pop_back();  // a hook is already destroying it; just free it
      continue;
    }
    GameObject::DestroyImmediate(root);
  }
  pending_.clear();
  startQueue_.clear();
}

}  // namespace engine
