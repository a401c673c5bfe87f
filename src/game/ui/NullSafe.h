#pragma once
// Screens hold widget pointers that a damaged or older template may leave null; these switch a widget on or off
// or set its text, and do nothing for a null one, so every screen says it the same way.

#include <string>
#include <type_traits>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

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

// A template only so that a screen's own helper of this name and signature (the song list's, which leaves an
// unchanged text alone) wins over it instead of making the call ambiguous.
template <typename = void>
void SetText(engine::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

}  // namespace pawbeat
