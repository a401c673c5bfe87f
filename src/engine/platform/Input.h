#pragma once
// Pointer, keyboard and focus state as the game reads it, one frame at a time. The platform backend feeds raw
// events in; the game only reads. No SDL here, so tests and the headless runner can drive it with synthetic input.
//
// Pointer model: the mouse's left button and every touch finger are contacts. The primary pointer is the contact
// that began a press while nothing was held; it stays primary until it lifts, and other contacts only add to the
// touch count. A contact that lifts while another is down does not hand the primary role over, so the position
// never jumps from one finger to another in the middle of a drag. Positions are drawable pixels with the origin
// at the bottom-left corner and y going up (the convention of world-to-screen projection).
//
// Keys and game-controller buttons are reported pressed on the frame they go down and held until they come up;
// a d-pad direction is the same key as its arrow, so either steers and moves the focus alike. The left stick's
// x is kept as it is (-1 left .. 1 right); the dead zone is the reader's.

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace engine {

enum class Key {
  Escape,
  Space,
  F11,
  Left,
  Right,
  Up,
  Down,
  A,
  D,
  Enter,
  Backspace,
  PadA,      // a controller's south button: confirm
  PadB,      // east button: back
  PadStart,  // pause
  Other,
};

class Input {
 public:
  // Identity of the mouse among the contacts (finger ids come from the touch device).
  static constexpr int64_t kMouseContact = -1;

  // --- reading (game side) ---
  bool PointerHeld() const { return primaryDown_; }
  bool PointerPressedThisFrame() const { return pressed_; }
  bool PointerReleasedThisFrame() const { return released_; }
  glm::vec2 PointerPosition() const { return position_; }
  // Contacts on the screen: the held mouse counts as one, each finger as one.
  int TouchCount() const { return static_cast<int>(contacts_.size()); }
  // Keys pressed this frame, in order (key repeats are not reported).
  const std::vector<Key>& KeysPressed() const { return keys_; }
  bool KeyPressedThisFrame(Key key) const;
  bool KeyHeld(Key key) const;
  // The first controller's left stick, x in -1 .. 1 (0 without a controller).
  float StickX() const { return stickX_; }
  int ControllerCount() const { return controllers_; }
  // Scroll wheel or touchpad travel this frame, in notches; positive y scrolls up (content moves down).
  glm::vec2 WheelDelta() const { return wheel_; }
  // Files dropped on the window this frame, as paths, in the order they came.
  const std::vector<std::string>& DroppedFiles() const { return dropped_; }
  bool HasFocus() const { return focused_; }
  bool FocusLostThisFrame() const { return focusLost_; }
  bool FocusGainedThisFrame() const { return focusGained_; }

  // --- feeding (platform side) ---
  // Clears the per-frame flags; call once at the start of each frame before the events of that frame.
  void BeginFrame();
  void ContactDown(int64_t id, glm::vec2 position);
  void ContactMove(int64_t id, glm::vec2 position);
  void ContactUp(int64_t id, glm::vec2 position);
  void KeyDown(Key key);
  void KeyUp(Key key);
  void SetStickX(float x);
  void SetControllerCount(int count);
  void AddWheel(glm::vec2 notches);
  void AddDroppedFile(std::string path);
  // Losing focus releases every contact and key: the release may never arrive once the window is in the
  // background.
  void SetFocus(bool focused);
  // Forgets everything (between tests).
  void Reset();

 private:
  struct Contact {
    int64_t id;
    glm::vec2 position;
  };
  Contact* FindContact(int64_t id);

  std::vector<Contact> contacts_;
  int64_t primaryId_ = 0;
  bool primaryDown_ = false;
  bool pressed_ = false;
  bool released_ = false;
  glm::vec2 position_{0.0f};
  std::vector<Key> keys_;
  std::vector<Key> held_;  // one entry per source holding it (an arrow and its d-pad direction)
  float stickX_ = 0.0f;
  int controllers_ = 0;
  glm::vec2 wheel_{0.0f};
  std::vector<std::string> dropped_;
  bool focused_ = true;
  bool focusLost_ = false;
  bool focusGained_ = false;
};

}  // namespace engine
