#pragma once
// Forwards the pointer and drag events of one UI object to optional callbacks. Screens use it where a plain
// button is not enough (the start area reacts to the press itself, not to a click).

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class GameObject;

class EventTriggerListener : public Component,
                             public IPointerDownHandler,
                             public IPointerClickHandler,
                             public IBeginDragHandler,
                             public IDragHandler,
                             public IEndDragHandler {
 public:
  using Callback = std::function<void(PointerEventData&)>;

  Callback OnEventDrag;
  Callback OnEventBeginDrag;
  Callback OnEventEndDrag;
  Callback OnEventPointerDown;
  Callback OnEventPointClick;

  // The object's listener, added when it has none; nullptr for no object.
  static EventTriggerListener* Get(GameObject* object);

  void OnDrag(PointerEventData& data) override { Call(OnEventDrag, data); }
  void OnBeginDrag(PointerEventData& data) override { Call(OnEventBeginDrag, data); }
  void OnEndDrag(PointerEventData& data) override { Call(OnEventEndDrag, data); }
  void OnPointerDown(PointerEventData& data) override { Call(OnEventPointerDown, data); }
  void OnPointerClick(PointerEventData& data) override { Call(OnEventPointClick, data); }

 private:
  // A copy, so a callback may replace itself while it runs.
  static void Call(const Callback& callback, PointerEventData& data) {
    if (!callback) return;
    Callback copy = callback;
    copy(data);
  }
};

}  // namespace engine
