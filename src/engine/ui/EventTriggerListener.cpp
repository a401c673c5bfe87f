/*
 * Get reuses an existing listener, so repeated calls share one set of callbacks instead of
 * stacking components.
 */
#include "engine/ui/EventTriggerListener.h"

#include "engine/scene/GameObject.h"

namespace engine {

EventTriggerListener* EventTriggerListener::Get(GameObject* object) {
  if (object == nullptr) return nullptr;
  if (auto* listener = object->GetComponent<EventTriggerListener>()) return listener;
  return object->AddComponent<EventTriggerListener>();
}

}  // namespace engine
