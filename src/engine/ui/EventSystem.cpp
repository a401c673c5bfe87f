/*
 * Turns per-frame pointer state into press, move and release steps and sends the resulting events
 * to UI objects. A raycast picks the topmost object, a walk up its ancestors finds the one that
 * handles an event, and that object's live components get the call. The press step fixes the press
 * and drag targets in data_, which later steps and the handlers share by reference. Move and
 * release only run while down_ is set.
 */
#include "engine/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

namespace {

// A disabled component does not count, so the search in FindEventHandler goes on to the parent.
template <typename Handler>
bool HasHandler(const GameObject& object) {
  for (const auto& component : object.Components()) {
    if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component.get()) != nullptr) return true;
  }
  return false;
}

// Runs `call` on every live component of `object` implementing Handler. Handlers may change the scene, so the
// list is copied first.
template <typename Handler, typename Call>
void Execute(GameObject* object, Call&& call) {
  if (object == nullptr) return;
  std::vector<Handler*> handlers;
  for (const auto& component : object->Components()) {
    if (!component->IsActiveAndEnabled()) continue;
    if (auto* handler = dynamic_cast<Handler*>(component.get())) handlers.push_back(handler);
  }
  for (Handler* handler : handlers) call(*handler);
}

}  // namespace

template <typename Handler>
GameObject* FindEventHandler(GameObject* start) {
  for (Transform* t = start ? start->GetTransform() : nullptr; t != nullptr; t = t->Parent()) {
    if (HasHandler<Handler>(*t->GetGameObject())) return t->GetGameObject();
  }
  return nullptr;
}

// The template body lives in this source file, so other files can link only against the handler
// types instantiated here; a new handler interface needs its own line.
template GameObject* FindEventHandler<IPointerDownHandler>(GameObject*);
template GameObject* FindEventHandler<IPointerUpHandler>(GameObject*);
template GameObject* FindEventHandler<IPointerClickHandler>(GameObject*);
template GameObject* FindEventHandler<IBeginDragHandler>(GameObject*);
template GameObject* FindEventHandler<IDragHandler>(GameObject*);
template GameObject* FindEventHandler<IEndDragHandler>(GameObject*);

EventSystem& EventSystem::Main() {
  static EventSystem main;
  return main;
}

void EventSystem::Reset() {
  data_ = PointerEventData{};
  down_ = false;
}

void EventSystem::Process(const Input& input) {
  Process(input.PointerPressedThisFrame(), input.PointerHeld(), input.PointerReleasedThisFrame(),
          input.PointerPosition());
}

// The order lets one frame carry a whole tap: with pressed and released both true, all three steps
// run at the same position. Move comes before Release so that the last position can still start or
// continue a drag. A pointer no longer held is released even when no release was reported.
void EventSystem::Process(bool pressedThisFrame, bool held, bool releasedThisFrame, glm::vec2 position) {
  if (pressedThisFrame && !down_) Press(position);
  if (down_ && (held || releasedThisFrame)) Move(position);
  if (down_ && (releasedThisFrame || !held)) Release(position);
}

void EventSystem::Press(glm::vec2 position) {
  const UiHit hit = RaycastTopmost(position);
  data_ = PointerEventData{};
  data_.position = data_.pressPosition = position;
  data_.pointerEnter = hit.Object();
  data_.pressEventCamera = hit.camera;
  data_.eligibleForClick = true;
  down_ = true;
  GameObject* downHandler = FindEventHandler<IPointerDownHandler>(data_.pointerEnter);
  // An object that only handles clicks must hold the press too, or Release would have nothing to
  // compare. A child with only a down handler takes the press from a clickable parent, which then
  // gets no click.
  data_.pointerPress = downHandler ? downHandler : FindEventHandler<IPointerClickHandler>(data_.pointerEnter);
  data_.pointerDrag = FindEventHandler<IDragHandler>(data_.pointerEnter);
  Execute<IPointerDownHandler>(downHandler, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void EventSystem::Move(glm::vec2 position) {
  // Must come before the position is overwritten, since it is the step from the previous position.
  data_.delta = position - data_.position;
  data_.position = position;
  if (data_.pointerPress != nullptr && !IsInLiveCanvas(data_.pointerPress)) data_.pointerPress = nullptr;
  if (data_.pointerDrag != nullptr && !IsInLiveCanvas(data_.pointerDrag)) {
    data_.pointerDrag = nullptr;
    data_.dragging = false;
  }
  if (data_.pointerDrag == nullptr) return;
  // Measured from the press point, not per step: with a threshold of 10, a press at (100, 100)
  // becomes a drag at (106, 108), exactly 10 away.
  if (!data_.dragging && glm::distance(position, data_.pressPosition) >= dragThreshold_) {
    data_.dragging = true;
    Execute<IBeginDragHandler>(data_.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    if (data_.pointerPress != data_.pointerDrag) {
      // Another object took the gesture: the pressed one is let go and will not be clicked.
      Execute<IPointerUpHandler>(data_.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
      data_.eligibleForClick = false;
      data_.pointerPress = nullptr;
    }
  }
  // Tested again because a handler above may have called Reset. The step that begins a drag also
  // sends its first OnDrag if the pointer moved.
  if (data_.dragging && data_.pointerDrag != nullptr && data_.delta != glm::vec2(0.0f)) {
    Execute<IDragHandler>(data_.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data_); });
  }
}

void EventSystem::Release(glm::vec2 position) {
  data_.position = position;
  GameObject* pressed = data_.pointerPress;
  if (pressed != nullptr && !IsInLiveCanvas(pressed)) pressed = nullptr;
  Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  if (pressed != nullptr && data_.eligibleForClick) {
    GameObject* over = FindEventHandler<IPointerClickHandler>(RaycastTopmost(position).Object());
    if (over == pressed)
      Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  }
  GameObject* drag = data_.pointerDrag;
  if (data_.dragging && drag != nullptr && IsInLiveCanvas(drag)) {
    Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  }
  // Cleared only after the handlers ran, so OnEndDrag still sees the drag state.
  data_.dragging = false;
  data_.pointerPress = nullptr;
  data_.pointerDrag = nullptr;
  down_ = false;
}

}  // namespace engine
