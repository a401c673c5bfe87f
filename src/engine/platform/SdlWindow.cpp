// SDL2 implementation of the desktop window: the window, its GL 3.3 core context (entry points through libepoxy)
// and the translation of SDL events into engine input.

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/GlxSurface.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/SdlEventQueue.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/SdlGamepads.h"
#include "engine/platform/Vibration.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowFit.h"

namespace engine {
namespace {

// Where the game vibrates, the controllers rumble.
class GamepadRumble final : public VibrationDevice {
 public:
  explicit GamepadRumble(SdlGamepads& pads) : pads_(pads) {}
  void Vibrate(int milliseconds) override { pads_.Rumble(milliseconds); }

 private:
  SdlGamepads& pads_;
};

class SdlWindow final : public Window {
 public:
  SdlWindow(SDL_Window* window, SDL_GLContext context, glm::ivec2 reference)
      : window_(window), context_(context), reference_(reference) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
      padsOpen_ = true;
      Vibration::SetDevice(std::make_unique<GamepadRumble>(pads_));
    } else {
      Log::Info(std::string("Window: no game controllers (") + SDL_GetError() + ")");
    }
    SdlEventQueue::SetWindowPumps(true);
  }
  ~SdlWindow() override {
    SdlEventQueue::SetWindowPumps(false);
    if (padsOpen_) {
      Vibration::SetDevice(nullptr);
      Input scratch;
      pads_.CloseAll(scratch);
      SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void PollEvents(Input& input) override {
    input.BeginFrame();
    const SdlPumpResult result = PumpSdlEvents(PixelView(), input, pads_);
    if (result.quit) closeRequested_ = true;
    if (result.fullscreenToggles % 2 == 1) SetFullscreen(!IsFullscreen());
    RememberWindowed();
  }
  bool CloseRequested() const override { return closeRequested_; }
  void SwapBuffers() override { SDL_GL_SwapWindow(window_); }

  glm::ivec2 Size() const override {
    glm::ivec2 size;
    SDL_GetWindowSize(window_, &size.x, &size.y);
    // Where points are pixels (X11), the surface's own size is the window's too.
    glm::ivec2 reported;
    SDL_GL_GetDrawableSize(window_, &reported.x, &reported.y);
    if (reported == size) return DrawableSize();
    return size;
  }
  glm::ivec2 DrawableSize() const override {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    // Without a window manager X11 grants no fullscreen: SDL then reports the display's size while the window,
    // and the surface drawn into, keep theirs. The surface's size is what the frame has to fill.
    if (glm::ivec2 surface = glx_ ? CurrentGlxSurfaceSize() : glm::ivec2{0, 0}; surface.x > 0 && surface.y > 0) {
      return surface;
    }
    return size;
  }

  void SetFullscreen(bool fullscreen) override {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      Log::Error(std::string("Window: fullscreen switch failed: ") + SDL_GetError());
    }
  }
  bool IsFullscreen() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
  glm::ivec2 Position() const override {
    glm::ivec2 at;
    SDL_GetWindowPosition(window_, &at.x, &at.y);
    return at;
  }
  glm::ivec2 WindowedSize() const override { return windowedSize_; }
  glm::ivec2 WindowedPosition() const override { return windowedPosition_; }
  // The windowed geometry, kept while the window is not fullscreen (nor maximised), so a fullscreen exit
  // remembers the window it came from.
  void RememberWindowed() {
    if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) !=
        0) {
      return;
    }
    windowedSize_ = Size();
    windowedPosition_ = Position();
  }
  int RefreshRate() const override {
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
  }

 private:
  SdlPixelView PixelView() const {
    const glm::ivec2 drawable = DrawableSize();
    return {Size(), drawable, LetterboxRect(drawable, reference_)};
  }

  SDL_Window* window_;
  SDL_GLContext context_;
  glm::ivec2 reference_;
  // SDL's X11 driver makes GLX contexts unless told to use EGL.
  const bool glx_ =
      std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") == "x11" && HasCurrentGlxContext();
  bool closeRequested_ = false;
  SdlGamepads pads_;
  bool padsOpen_ = false;
  glm::ivec2 windowedSize_{0, 0};
  glm::ivec2 windowedPosition_{0, 0};
};

glm::ivec2 ChooseSize(const WindowOptions& options) {
  SDL_Rect usable{0, 0, 0, 0};
  const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  // An explicit size, unless it no longer fits the screen (a remembered one from a larger display).
  if (options.size.x > 0 && options.size.y > 0 &&
      (!known || (options.size.x <= usable.w && options.size.y <= usable.h))) {
    return options.size;
  }
  if (!known) return options.reference / 2;
  WindowFitOptions fit;
  fit.reference = options.reference;
  return FitWindowToScreen({usable.w, usable.h}, fit);
}

// A remembered corner counts only while the window's middle would lie on one of the displays now attached (a
// second screen may have gone since).
bool OnSomeDisplay(glm::ivec2 position, glm::ivec2 size) {
  const glm::ivec2 middle = position + size / 2;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(i, &bounds) != 0) continue;
    if (middle.x >= bounds.x && middle.x < bounds.x + bounds.w && middle.y >= bounds.y &&
        middle.y < bounds.y + bounds.h) {
      return true;
    }
  }
  return false;
}

// SDL falls back to its invisible drivers when there is no display; a player would see nothing, so those count
// only when asked for by name (SDL_VIDEODRIVER=offscreen renders with Mesa for tests).
bool DriverShowsAWindow() {
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if (driver != "offscreen" && driver != "dummy") return true;
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  return requested != nullptr && driver == requested;
}

}  // namespace

std::unique_ptr<Window> CreateDesktopWindow(const WindowOptions& options) {
  // Touches must not come back a second time as mouse clicks; the finger events already carry them.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("Window: no display available (") + SDL_GetError() +
               "); use --headless to run without a window");
    return nullptr;
  }
  if (!DriverShowsAWindow()) {
    Log::Error(std::string("Window: no display available (only the ") + SDL_GetCurrentVideoDriver() +
               " video driver); use --headless to run without a window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  const glm::ivec2 size = ChooseSize(options);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  const bool placed = options.hasPosition && OnSomeDisplay(options.position, size);
  const int x = placed ? options.position.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = placed ? options.position.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, size.x, size.y, flags);
  if (window == nullptr) {
    Log::Error(std::string("Window: cannot open a window (") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    Log::Error(std::string("Window: no OpenGL 3.3 core context (") + SDL_GetError() + ")");
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, context);
  if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) {
    Log::Info(std::string("Window: vsync unavailable (") + SDL_GetError() + ")");
  }
  Log::Info("Window: " + std::to_string(size.x) + "x" + std::to_string(size.y) + ", OpenGL " +
            std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10));
  auto opened = std::make_unique<SdlWindow>(window, context, options.reference);
  opened->RememberWindowed();
  if (options.fullscreen) opened->SetFullscreen(true);
  return opened;
}

}  // namespace engine
