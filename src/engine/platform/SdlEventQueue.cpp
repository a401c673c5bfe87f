/*
 * Drives SDL's event queue without a window: callers push key, wheel and drop events or move
 * virtual controllers, and Pump hands the result to PumpSdlEvents, the translator the window uses
 * too. One process-wide QueueState backs the static methods, so there is one queue however many
 * callers there are. Open has to succeed before Pump or AttachController does anything. Controller
 * changes reach an Input only at a later Pump, once SDL has reported them as events.
 */
#include "engine/platform/SdlEventQueue.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/SdlGamepads.h"

namespace engine {
namespace {

struct QueueState {
  // True between a successful Open and Close; it pairs the one SDL_InitSubSystem with one
  // SDL_QuitSubSystem.
  bool open = false;
  bool windowPumps = false;
  // Controllers opened by Pump from SDL's added events. A virtual device is therefore held twice:
  // here as a game controller, and in virtualPads as the joystick whose axes and buttons are set.
  SdlGamepads pads;
  std::map<int, SDL_Joystick*> virtualPads;  // handle (SDL's device instance) -> the joystick we hold open
  int rumbles = 0;
};

QueueState& State() {
  static QueueState state;
  return state;
}

// SDL calls this for a virtual controller in place of a motor. Strengths are ignored, so a call
// with zero strength counts too; returning 0 reports success to SDL.
int CountRumble(void* /*userdata*/, Uint16 /*low*/, Uint16 /*high*/) {
  ++State().rumbles;
  return 0;
}

SDL_GameControllerButton SdlButton(PadButton button) {
  switch (button) {
    case PadButton::A:
      return SDL_CONTROLLER_BUTTON_A;
    case PadButton::B:
      return SDL_CONTROLLER_BUTTON_B;
    case PadButton::Start:
      return SDL_CONTROLLER_BUTTON_START;
    case PadButton::DpadLeft:
      return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case PadButton::DpadRight:
      return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    case PadButton::DpadUp:
      return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadButton::DpadDown:
      return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return SDL_CONTROLLER_BUTTON_A;
}

}  // namespace

bool SdlEventQueue::Open() {
  QueueState& state = State();
  if (state.open) return true;
  if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(std::string("input: SDL events unavailable (") + SDL_GetError() + ")");
    return false;
  }
  state.open = true;
  // The count restarts with a real opening only; a repeated Open returns earlier and keeps it.
  state.rumbles = 0;
  return true;
}

void SdlEventQueue::Close() {
  QueueState& state = State();
  if (!state.open) return;
  // Closing pads releases their held keys into an Input, and no caller's Input is at hand here, so
  // a throwaway one takes them.
  Input scratch;
  state.pads.CloseAll(scratch);
  for (auto& [handle, joystick] : state.virtualPads) {
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(handle);
  }
  state.virtualPads.clear();
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  state.open = false;
}

// The zeroed event leaves repeat at 0, otherwise the translator would drop the press as a key
// repeat. Pad keys have no keycode and come back from the pump as Key::Other; SetButton is the way
// to press those.
void SdlEventQueue::PushKey(Key key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = KeycodeOf(key);
  event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
  SDL_PushEvent(&event);
}

void SdlEventQueue::PushWheel(glm::vec2 notches) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  // The translator reads the precise fields. The whole-number ones lose the fraction: 0.5 notches
  // gives preciseY 0.5 but y 0.
  event.wheel.preciseX = notches.x;
  event.wheel.preciseY = notches.y;
  event.wheel.x = static_cast<Sint32>(notches.x);
  event.wheel.y = static_cast<Sint32>(notches.y);
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&event);
}

bool SdlEventQueue::PushDrop(const std::string& path) {
  // Asks SDL instead of state.open, so a drop can also be pushed when the window's video start-up
  // brought the events up.
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
  SDL_Event event{};
  event.type = SDL_DROPFILE;
  event.drop.file = SDL_strdup(path.c_str());  // freed by the pump, as SDL's own drops are
  if (SDL_PushEvent(&event) == 1) return true;
  // The event was not queued, so no pump will free the copy.
  SDL_free(event.drop.file);
  return false;
}

void SdlEventQueue::SetWindowPumps(bool pumps) { State().windowPumps = pumps; }

void SdlEventQueue::Pump(Input& input, glm::ivec2 drawableSize) {
  // Two readers would split one queue between them, so the window's pump takes precedence.
  if (!State().open || State().windowPumps) return;
  // Equal window and drawable sizes make the mouse scale 1, and the game rectangle left empty
  // means the whole drawable with no bars. Quit and fullscreen results are discarded.
  PumpSdlEvents({drawableSize, drawableSize}, input, State().pads);
}

int SdlEventQueue::AttachController() {
  if (!State().open) return -1;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Virtual Pad";
  desc.Rumble = CountRumble;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    Log::Error(std::string("input: no virtual controller (") + SDL_GetError() + ")");
    return -1;
  }
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (joystick == nullptr) {
    SDL_JoystickDetachVirtual(index);
    return -1;
  }
  // The handle is the instance id because it stays fixed, while a device index drops when an
  // earlier device goes: index 1 becomes 0.
  const int handle = SDL_JoystickInstanceID(joystick);
  State().virtualPads[handle] = joystick;
  return handle;
}

void SdlEventQueue::DetachController(int handle) {
  auto& pads = State().virtualPads;
  auto it = pads.find(handle);
  if (it == pads.end()) return;
  // Detaching goes by device index, which shifts as devices come and go: find the one with this instance.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == handle) {
      SDL_JoystickClose(it->second);
      SDL_JoystickDetachVirtual(i);
      // Indices have shifted after the detach, so the loop must not go on.
      break;
    }
  }
  pads.erase(it);
}

void SdlEventQueue::SetStickX(int handle, float x) {
  auto it = State().virtualPads.find(handle);
  if (it == State().virtualPads.end()) return;
  const float clamped = std::clamp(x, -1.0f, 1.0f);
  // Clamping comes first because 1.5 * 32767 would not fit a Sint16. An x of 0.5 becomes 16383,
  // which SdlGamepads divides by 32767 again.
  SDL_JoystickSetVirtualAxis(it->second, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(clamped * 32767.0f));
}

void SdlEventQueue::SetButton(int handle, PadButton button, bool down) {
  auto it = State().virtualPads.find(handle);
  if (it == State().virtualPads.end()) return;
  SDL_JoystickSetVirtualButton(it->second, SdlButton(button), down ? SDL_PRESSED : SDL_RELEASED);
}

int SdlEventQueue::RumbleRequests() { return State().rumbles; }

// Reaches only controllers that a Pump has already opened, so one just attached needs a pump
// first.
void SdlEventQueue::Rumble(int milliseconds) { State().pads.Rumble(milliseconds); }

}  // namespace engine
