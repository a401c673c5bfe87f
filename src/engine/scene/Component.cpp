/*
 * Delivers component hooks by comparing what a component should be now with what it was last told.
 * SetEnabled and Awaken both go through UpdateLive, which sends OnEnable or OnDisable only on a
 * real change. The flags are set before the matching hook runs, so a hook that calls back in sees
 * the new state.
 */
#include "engine/scene/Component.h"

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentHooks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Transform* Component::GetTransform() const { return owner_ ? owner_->GetTransform() : nullptr; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // An unattached component only stores the flag; Awaken takes it into account later.
  if (!owner_) return;
  HookScope scope(owner_->GetScene());
  ComponentHooks::UpdateLive(this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

bool Component::ReadFields(const nlohmann::json& fields, std::string& error) { return true; }

std::unique_ptr<Component> Component::CopyFields() const { return nullptr; }

void ComponentHooks::Awaken(Component* component) {
  if (component->awoken_) return;
  component->awoken_ = true;
  component->Awake();
  UpdateLive(component);
}

void ComponentHooks::UpdateLive(Component* component) {
  bool live = component->awoken_ && component->IsActiveAndEnabled();
  if (live == component->liveNotified_) return;
  // If OnEnable disables its own component, the nested call finds this already true and delivers
  // OnDisable.
  component->liveNotified_ = live;
  // Its Start waits in the scene's queue only while it can run.
  if (live && !component->started_) component->owner_->GetScene()->QueueStart(component);
  if (live) {
    component->OnEnable();
  } else {
    component->OnDisable();
  }
}

void ComponentHooks::Retire(Component* component) {
  // Goes by the last hook delivered, not the current state, so OnEnable gets its matching
  // OnDisable.
  if (component->liveNotified_) {
    component->liveNotified_ = false;
    component->OnDisable();
  }
  if (component->awoken_) component->OnDestroy();
}

bool ComponentHooks::TryStart(Component* component) {
  if (component->started_) return true;
  if (!component->awoken_ || !component->IsActiveAndEnabled()) return false;
  // Set before Start so that a nested call cannot run it twice.
  component->started_ = true;
  component->Start();
  return true;
}

bool ComponentHooks::Started(const Component* component) { return component->started_; }

}  // namespace engine
