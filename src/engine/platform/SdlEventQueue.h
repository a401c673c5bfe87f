#pragma once
// SDL's own event queue driven by hand, without a window: the headless keyboard bot and the tests push key,
// wheel and controller events, and Pump sends them through exactly the path the window's frames take
// (PumpSdlEvents). Controllers are SDL's virtual ones, so plugging in and pulling out go through SDL too.

#include <glm/vec2.hpp>
#include <string>

#include "engine/platform/Input.h"

namespace engine {

enum class PadButton { A, B, Start, DpadLeft, DpadRight, DpadUp, DpadDown };

class SdlEventQueue {
 public:
  // Starts SDL's events and game controllers (no video); false with one log line when SDL refuses.
  static bool Open();
  // Detaches the virtual controllers and stops SDL's events.
  static void Close();

  static void PushKey(Key key, bool down);
  static void PushWheel(glm::vec2 notches);
  // A file dropped on the window, as SDL reports one; false when SDL's events are not running.
  static bool PushDrop(const std::string& path);
  // Drains the queue into `input` (call input.BeginFrame() first, as the window does). Does nothing while a
  // window is open: its own frames drain the queue then, and pushed events reach the game through them.
  static void Pump(Input& input, glm::ivec2 drawableSize = {720, 1560});
  // Set by the window while it is open.
  static void SetWindowPumps(bool pumps);

  // A virtual game controller, announced to SDL as plugged in; -1 when SDL cannot make one.
  static int AttachController();
  static void DetachController(int handle);
  // Stick x in -1 .. 1 and buttons of an attached controller; SDL reports them at the next pump.
  static void SetStickX(int handle, float x);
  static void SetButton(int handle, PadButton button, bool down);
  // Rumble asked of the controllers since Open (virtual controllers have no motor to ask).
  static int RumbleRequests();
  // Runs the rumble of every open controller (the vibration device the window installs does the same).
  static void Rumble(int milliseconds);
};

}  // namespace engine
