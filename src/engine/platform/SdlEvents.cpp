/*
 * Turns SDL events into calls on Input, moving pointer positions from SDL's top-left origin to the
 * game's bottom-left one. PumpSdlEvents empties the queue, offering each event to SdlGamepads
 * first and passing the rest to TranslateSdlEvent. Whatever concerns the window and not the game,
 * quitting and the fullscreen key, comes back as a result for the caller to act on. The helpers
 * keep no state, so a position depends only on the event and the SdlPixelView passed in.
 */
#include "engine/platform/SdlEvents.h"

#include <SDL2/SDL.h>

namespace engine {
namespace {

// Drawable pixels to the game's pixels: the letterboxed rectangle's corner is the game's origin.
glm::vec2 ToGame(glm::vec2 pixels, const SdlPixelView& view) {
  // The result may be negative or beyond the game's size when the point lies on a bar; InGame
  // tests for that.
  return view.game.size.x > 0 && view.game.size.y > 0 ? pixels - glm::vec2(view.game.origin) : pixels;
}

// A press on a bar beside the letterboxed game is not the game's.
bool InGame(glm::vec2 game, const SdlPixelView& view) {
  if (view.game.size.x <= 0 || view.game.size.y <= 0) return true;
  // The point has already been shifted by ToGame, so the rectangle starts at 0,0 here and not at
  // view.game.origin.
  return ScreenRect{{0, 0}, view.game.size}.Contains(game);
}

// Screen coordinates (origin top-left) to game pixels (origin bottom-left).
glm::vec2 MouseToPixels(int x, int y, const SdlPixelView& view) {
  // On a high-density display the two sizes differ. With a 400x800 window, an 800x1600 drawable
  // and no bars, the mouse at 100,200 scales by 2 to 200,400 and flips to 200,1200.
  const float sx = view.windowSize.x > 0 ? static_cast<float>(view.drawableSize.x) / view.windowSize.x : 1.0f;
  const float sy = view.windowSize.y > 0 ? static_cast<float>(view.drawableSize.y) / view.windowSize.y : 1.0f;
  return ToGame({x * sx, view.drawableSize.y - y * sy}, view);
}

// Finger coordinates are normalised over the window.
glm::vec2 FingerToPixels(float x, float y, const SdlPixelView& view) {
  // The flip comes before scaling: 0.25,0.25 on an 800x1600 drawable gives 200,1200.
  return ToGame({x * view.drawableSize.x, (1.0f - y) * view.drawableSize.y}, view);
}

}  // namespace

// Several keycodes may share one Key, and unlisted ones become Key::Other, so they still reach
// Input as presses.
Key TranslateKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // the Android back button
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_F11:
      return Key::F11;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_a:
      return Key::A;
    case SDLK_d:
      return Key::D;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    default:
      return Key::Other;
  }
}

// Must agree with TranslateKey: a pushed key goes out through this table and returns through that
// one. A key added to one needs adding to the other.
SDL_Keycode KeycodeOf(Key key) {
  switch (key) {
    case Key::Escape:
      return SDLK_ESCAPE;
    case Key::Space:
      return SDLK_SPACE;
    case Key::F11:
      return SDLK_F11;
    case Key::Left:
      return SDLK_LEFT;
    case Key::Right:
      return SDLK_RIGHT;
    case Key::Up:
      return SDLK_UP;
    case Key::Down:
      return SDLK_DOWN;
    case Key::A:
      return SDLK_a;
    case Key::D:
      return SDLK_d;
    case Key::Enter:
      return SDLK_RETURN;
    case Key::Backspace:
      return SDLK_BACKSPACE;
    default:
      return SDLK_UNKNOWN;
  }
}

SdlEventResult TranslateSdlEvent(const SDL_Event& event, const SdlPixelView& view, Input& input) {
  switch (event.type) {
    case SDL_QUIT:
      return SdlEventResult::Quit;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL can repeat a touch as a mouse click, which would count the same finger as a second
      // contact.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        const glm::vec2 at = MouseToPixels(event.button.x, event.button.y, view);
        if (InGame(at, view)) input.ContactDown(Input::kMouseContact, at);
      } else {
        // Releases are passed on wherever they happen. Filtering them like presses would leave a
        // drag that ends on a bar held forever.
        input.ContactUp(Input::kMouseContact, MouseToPixels(event.button.x, event.button.y, view));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      // Moves are not limited to the game rectangle either, so a drag keeps tracking across a bar
      // with coordinates outside the game.
      input.ContactMove(Input::kMouseContact, MouseToPixels(event.motion.x, event.motion.y, view));
      break;
    case SDL_FINGERDOWN: {
      const glm::vec2 at = FingerToPixels(event.tfinger.x, event.tfinger.y, view);
      if (InGame(at, view)) input.ContactDown(static_cast<int64_t>(event.tfinger.fingerId), at);
      break;
    }
    case SDL_FINGERMOTION:
      input.ContactMove(static_cast<int64_t>(event.tfinger.fingerId),
                        FingerToPixels(event.tfinger.x, event.tfinger.y, view));
      break;
    case SDL_FINGERUP:
      input.ContactUp(static_cast<int64_t>(event.tfinger.fingerId),
                      FingerToPixels(event.tfinger.x, event.tfinger.y, view));
      break;
    case SDL_KEYDOWN:
      // Held keys repeat in SDL; dropping repeats reports one press and keeps a held F11 from
      // toggling fullscreen again and again.
      if (event.key.repeat != 0) break;
      input.KeyDown(TranslateKey(event.key.keysym.sym));
      // Input gets the F11 press as well, before the window is told.
      if (event.key.keysym.sym == SDLK_F11) return SdlEventResult::ToggleFullscreen;
      break;
    case SDL_KEYUP:
      input.KeyUp(TranslateKey(event.key.keysym.sym));
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // Touchpads scroll in fractions of a notch; "flipped" (natural scrolling) reports the other way round.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      // A flipped scroll of 0.5 is passed on as -0.5.
      input.AddWheel(glm::vec2(event.wheel.preciseX, event.wheel.preciseY) * flip);
      break;
    }
    case SDL_DROPFILE:
      // SDL hands the path over to us; the pump frees it.
      if (event.drop.file) input.AddDroppedFile(event.drop.file);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.SetFocus(false);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.SetFocus(true);
      break;
    // Mobile systems announce backgrounding through these application events, so they count as
    // focus changes too.
    case SDL_APP_WILLENTERBACKGROUND:
      input.SetFocus(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      input.SetFocus(true);
      break;
    default:
      break;
  }
  return SdlEventResult::None;
}

SdlPumpResult PumpSdlEvents(const SdlPixelView& view, Input& input, SdlGamepads& pads) {
  SdlPumpResult result;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Controller events end here, even those SdlGamepads ignores.
    if (pads.Handle(event, input)) continue;
    const SdlEventResult one = TranslateSdlEvent(event, view, input);
    // Freed only after translation, which copies the path into a std::string. Dropped text is not
    // translated, but its buffer is ours to free as well.
    if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) SDL_free(event.drop.file);
    if (one == SdlEventResult::Quit) result.quit = true;
    // Counted and not flagged, so the window can let two presses in one frame cancel out.
    if (one == SdlEventResult::ToggleFullscreen) ++result.fullscreenToggles;
  }
  // A quit does not stop the loop; the events behind it are still delivered.
  return result;
}

}  // namespace engine
