#pragma once
// Screens hold widget pointers that a damaged or older template may leave null; these switch a widget on or off
// and do nothing for a null one, so every screen says it the same way.

#include <type_traits>

#include "engine/scene/GameObject.h"

namespace pawbeat {

inline void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

// Any component or transform: its object is switched.
template <typename C>
void SetActive(C* component, bool active) {
  static_assert(!std::is_same_v<C, engine::GameObject>);
  if (component) component->GetGameObject()->SetActive(active);
}

}  // namespace pawbeat
