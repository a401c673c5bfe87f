#include "app/TapReach.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"

namespace pawbeat::app {

bool TapWouldReach(engine::GameObject* widget) {
  if (widget == nullptr || !widget->ActiveInHierarchy()) return false;
  auto* rect = widget->GetComponent<engine::RectTransform>();
  if (rect == nullptr) return false;
  const auto corners = rect->WorldCorners();
  const engine::UiHit hit = engine::RaycastTopmost((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
  // The press goes to the nearest pointer-down handler above the topmost hit, as the event system sends it.
  return hit && engine::FindEventHandler<engine::IPointerDownHandler>(hit.Object()) == widget;
}

}  // namespace pawbeat::app
