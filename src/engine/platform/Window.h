#pragma once
// The game window and its OpenGL context, behind an interface so that nothing above the engine sees SDL.
// One window per process; it owns the GL context that the GL renderer draws with.

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/platform/Input.h"

namespace engine {

struct WindowOptions {
  std::string title = "Pawbeat";
  glm::ivec2 reference{720, 1560};  // portrait aspect the window keeps when it opens
  glm::ivec2 size{0, 0};            // explicit size in screen coordinates; 0 x 0 fits the screen
  // Where the window's top-left corner goes, in screen coordinates; unset (or off every display) centres it.
  bool hasPosition = false;
  glm::ivec2 position{0, 0};
  bool fullscreen = false;
  bool vsync = true;
  bool visible = true;
};

class Window {
 public:
  virtual ~Window() = default;

  // Starts a new input frame and feeds this frame's events into `input`. F11 also toggles fullscreen here.
  virtual void PollEvents(Input& input) = 0;
  // The user closed the window (or the system asked the app to quit).
  virtual bool CloseRequested() const = 0;
  virtual void SwapBuffers() = 0;

  // Size in screen coordinates, and of the back buffer in pixels (larger on high-DPI screens).
  virtual glm::ivec2 Size() const = 0;
  virtual glm::ivec2 DrawableSize() const = 0;

  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual bool IsFullscreen() const = 0;
  // The top-left corner in screen coordinates, and the size and corner the window has when not fullscreen
  // (what to open with next time).
  virtual glm::ivec2 Position() const = 0;
  virtual glm::ivec2 WindowedSize() const = 0;
  virtual glm::ivec2 WindowedPosition() const = 0;

  // The refresh rate of the display the window is on, in Hz; 0 when the system does not say.
  virtual int RefreshRate() const { return 0; }
};

// Opens the desktop window with an OpenGL 3.3 core context. Without a display or a usable GL driver it logs one
// clear line and returns nullptr; the app then exits with code 2 (the headless mode needs no window).
std::unique_ptr<Window> CreateDesktopWindow(const WindowOptions& options = {});

}  // namespace engine
