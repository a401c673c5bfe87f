/*
 * Opens and closes game controllers as SDL reports them and feeds their buttons and left stick
 * into Input. Handle is the entry point for events; it keeps one Pad per device, keyed by SDL's
 * instance id, with the keys that device holds down. Those lists let Close release exactly what a
 * departing controller held. One stick value is shared by all controllers, and stickOwner_ records
 * which of them set it last.
 */
#include "engine/platform/SdlGamepads.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Buttons without a role become Key::Other, which Handle drops.
Key ButtonKey(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_A:
      return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::PadB;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::PadStart;
    default:
      return Key::Other;
  }
}

}  // namespace

// No Input is available here, so held keys are not released; CloseAll does that and leaves this
// loop nothing to close.
SdlGamepads::~SdlGamepads() {
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
}

// The pointer is good only until pads_ next grows or shrinks.
SdlGamepads::Pad* SdlGamepads::Find(SDL_JoystickID id) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  return it == pads_.end() ? nullptr : &*it;
}

void SdlGamepads::Close(Pad& pad, Input& input) {
  // A button held while the cable came out never reports its release.
  for (Key key : pad.held) input.KeyUp(key);
  // Only the pad that set the stick clears it. If pad 0 reported 1.0 and then pad 1 reported -0.2,
  // unplugging pad 0 keeps -0.2, while unplugging pad 1 gives 0.
  if (stickOwner_ == pad.id) {
    input.SetStickX(0.0f);
    // SDL's instance ids start at 0, so -1 matches no pad.
    stickOwner_ = -1;
  }
  SDL_GameControllerClose(pad.controller);
}

void SdlGamepads::CloseAll(Input& input) {
  for (Pad& pad : pads_) Close(pad, input);
  pads_.clear();
  input.SetControllerCount(0);
}

bool SdlGamepads::Handle(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // In an added event, which is a device index; in the removed, axis and button events it is
      // the instance id. The id is therefore read from the opened controller.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (controller == nullptr) {
        Log::Error(std::string("gamepad: cannot open a controller (") + SDL_GetError() + ")");
        return true;
      }
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (Find(id) != nullptr) {
        SDL_GameControllerClose(controller);  // reported twice (at start-up and by the event): keep one
        return true;
      }
      pads_.push_back({controller, id, {}});
      const char* name = SDL_GameControllerName(controller);
      Log::Info(std::string("gamepad: connected ") + (name ? name : "controller"));
      input.SetControllerCount(Count());
      // A stick already held when plugged in reports no motion until it moves.
      const Sint16 x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
      // A centred stick leaves the value and its owner alone, so plugging in a second pad does not
      // stop the first one's steering.
      if (x != 0) {
        stickOwner_ = id;
        input.SetStickX(x / 32767.0f);
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == event.cdevice.which; });
      // A device that failed to open or was never listed has nothing to release.
      if (it == pads_.end()) return true;
      // Close needs the pad's held keys and id, so it runs before the erase.
      Close(*it, input);
      pads_.erase(it);
      Log::Info("gamepad: disconnected");
      input.SetControllerCount(Count());
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX && Find(event.caxis.which) != nullptr) {
        // The latest motion wins, whichever pad it comes from, including a return to 0.
        stickOwner_ = event.caxis.which;
        input.SetStickX(event.caxis.value / 32767.0f);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = Find(event.cbutton.which);
      const Key key = ButtonKey(event.cbutton.button);
      if (pad == nullptr || key == Key::Other) return true;
      auto held = std::find(pad->held.begin(), pad->held.end(), key);
      // A press counts once until its release, and a release counts only after a press seen here.
      // Input keeps an entry per source holding a key, so an unmatched call would upset that
      // balance.
      if (event.type == SDL_CONTROLLERBUTTONDOWN && held == pad->held.end()) {
        pad->held.push_back(key);
        input.KeyDown(key);
      } else if (event.type == SDL_CONTROLLERBUTTONUP && held != pad->held.end()) {
        pad->held.erase(held);
        input.KeyUp(key);
      }
      return true;
    }
    default:
      // Tells the pump to translate the event itself.
      return false;
  }
}

void SdlGamepads::Rumble(int milliseconds) {
  // A negative duration would turn into a huge one in the Uint32 cast below.
  if (milliseconds <= 0) return;
  // Both motors at full strength: the phone's motor has one setting too.
  for (Pad& pad : pads_) SDL_GameControllerRumble(pad.controller, 0xFFFF, 0xFFFF, static_cast<Uint32>(milliseconds));
}

}  // namespace engine
