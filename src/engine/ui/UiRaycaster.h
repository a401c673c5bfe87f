#pragma once
// Finds what the pointer is over: the topmost graphic of the topmost canvas that takes pointers there. A graphic
// takes pointers when it is a raycast target, no fade group above it refuses input, the point lies inside every
// mask around it, and its own hit test agrees. The hit need not handle anything: it still hides what lies below
// (a full-screen backdrop of a modal screen swallows touches).

#include <glm/vec2.hpp>

namespace engine {

class Camera;
class Canvas;
class GameObject;
class Graphic;

struct UiHit {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  const Camera* camera = nullptr;  // the canvas's camera (nullptr: overlay)
  GameObject* Object() const;
  explicit operator bool() const { return graphic != nullptr; }
};

UiHit RaycastTopmost(glm::vec2 screenPoint);

}  // namespace engine
