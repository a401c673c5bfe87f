#pragma once
// Turns the primary pointer into UI events, once per frame after input:
//   press    -> pointer-down to the nearest handler above the topmost hit; that object holds the press
//   move     -> once the pointer has left the press point by the drag threshold, begin-drag to the nearest drag
//               handler, then drag on every move; a drag taken by another object than the press cancels the click
//   release  -> pointer-up to the pressed object; click when the release lies over the same click handler and no
//               other object took the drag; end-drag when dragging
// Objects destroyed while the pointer is down simply stop receiving events.

#include <glm/vec2.hpp>

#include "engine/ui/PointerEvents.h"

namespace engine {

class Input;

class EventSystem {
 public:
  static EventSystem& Main();

  // Screen pixels the pointer must travel before a press becomes a drag.
  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

  void Process(const Input& input);
  // The same steps from plain values (tests, scripted taps).
  void Process(bool pressedThisFrame, bool held, bool releasedThisFrame, glm::vec2 position);

  bool IsPointerDown() const { return down_; }
  const PointerEventData& Current() const { return data_; }
  // Forgets a press in progress without sending anything (between tests, scene changes).
  void Reset();

 private:
  void Press(glm::vec2 position);
  void Move(glm::vec2 position);
  void Release(glm::vec2 position);

  PointerEventData data_;
  bool down_ = false;
  float dragThreshold_ = 10.0f;
};

// The nearest object from `start` up through its ancestors with a live component implementing `Handler`.
template <typename Handler>
GameObject* FindEventHandler(GameObject* start);

}  // namespace engine
