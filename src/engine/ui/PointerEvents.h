#pragma once
// What the UI event system tells widgets about the pointer, and the handler interfaces a component implements to
// hear it. The event system sends each event to the nearest object, from the one under the pointer up through
// its ancestors, that has a component implementing the matching interface.

#include <glm/vec2.hpp>

namespace engine {

class Camera;
class GameObject;

struct PointerEventData {
  glm::vec2 position{0.0f};                  // screen pixels from the bottom-left
  glm::vec2 delta{0.0f};                     // movement since the previous frame
  glm::vec2 pressPosition{0.0f};             // where the press began
  GameObject* pointerEnter = nullptr;        // the object under the pointer (topmost graphic hit)
  GameObject* pointerPress = nullptr;        // the object that took the press
  GameObject* pointerDrag = nullptr;         // the object that takes drag events
  const Camera* pressEventCamera = nullptr;  // camera of the pressed object's canvas (nullptr: overlay)
  bool dragging = false;
  bool eligibleForClick = false;
  bool used = false;  // a handler may mark the event as consumed
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace engine
