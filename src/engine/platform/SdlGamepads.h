#pragma once
// Internal to the platform module: game controllers through SDL's game controller API (SDL's built-in mapping
// database names the buttons). Controllers are opened as SDL reports them, at start-up and when plugged in while
// running, and closed when unplugged; what the one that moved last does reaches the engine input: the left stick's
// x, the d-pad as the arrow keys, A confirm, B back, Start pause. Rumble goes to every open controller.

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <vector>

#include "engine/platform/Input.h"

namespace engine {

class SdlGamepads {
 public:
  SdlGamepads() = default;
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;
  ~SdlGamepads();

  // Takes controller events (added, removed, axis, button); others are left alone. True when it took the event.
  bool Handle(const SDL_Event& event, Input& input);
  void Rumble(int milliseconds);
  int Count() const { return static_cast<int>(pads_.size()); }
  // Closes every controller, releasing what they held (the window closing, tests).
  void CloseAll(Input& input);

 private:
  struct Pad {
    SDL_GameController* controller;
    SDL_JoystickID id;
    std::vector<Key> held;
  };
  Pad* Find(SDL_JoystickID id);
  void Close(Pad& pad, Input& input);

  std::vector<Pad> pads_;
  SDL_JoystickID stickOwner_ = -1;
};

}  // namespace engine
