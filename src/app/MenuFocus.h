#pragma once
// Keyboard and controller focus over the buttons of the screen in front: the arrows (and the d-pad) move a
// visible ring from button to button, in the direction pressed, among the buttons a tap would reach now; Enter,
// Space or the controller's A press the focused one. The ring is drawn on a canvas of its own above the screens
// (below the adverts) and goes as soon as its button is covered, hidden or gone, or a run steers.

#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Input;
}  // namespace engine

namespace pawbeat::app {

class MenuFocus {
 public:
  MenuFocus();
  ~MenuFocus();
  MenuFocus(const MenuFocus&) = delete;
  MenuFocus& operator=(const MenuFocus&) = delete;

  // Once a frame, after the events. `menus` is false while a run steers (the arrows are the cat's then).
  // Returns true when a confirm key pressed the focused button.
  bool Update(const engine::Input& input, bool menus);
  // The focused button, still reachable this frame; nullptr when none.
  engine::Button* Focused() const { return focused_; }
  // Focus on `button` (it must be reachable), as an arrow would leave it.
  void FocusOn(engine::Button* button) { focused_ = button; }
  // The buttons a tap would reach now, in drawing order.
  static std::vector<engine::Button*> ReachableButtons();
  // Where the ring is (its object), for tests and screenshots; nullptr before it was first shown.
  engine::GameObject* Ring() const;

 private:
  void ShowRing();
  void HideRing();

  engine::Button* focused_ = nullptr;
  struct RingParts;
  std::unique_ptr<RingParts> ring_;  // its objects live in the scene; forgotten when the scene destroys them
};

}  // namespace pawbeat::app
