// The browser's stand-in for the desktop window: the page's canvas with a WebGL 2 context (GLES 3.0, what the GL
// device speaks), fed by emscripten's html5 events. Events arrive between frames; they are queued as they come
// and handed to the game's input at the next PollEvents, as SDL's queue is on the desktop.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Window.h"
#include "engine/platform/web/WebKeys.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";

// One input event as the browser told it, in CSS pixels from the canvas' top-left corner.
struct PageEvent {
  enum class Kind { Down, Move, Up, KeyDown, KeyUp, Wheel, Hidden, Shown } kind;
  int64_t contact = 0;
  glm::vec2 css{0.0f};
  Key key = Key::Other;
};

std::vector<PageEvent>& Queue() {
  static std::vector<PageEvent> queue;
  return queue;
}

bool& MouseHeld() {
  static bool held = false;
  return held;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
  if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  PageEvent page{PageEvent::Kind::Move,
                 Input::kMouseContact,
                 {static_cast<float>(event->targetX), static_cast<float>(event->targetY)}};
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    page.kind = PageEvent::Kind::Down;
    MouseHeld() = true;
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    if (!MouseHeld()) return EM_FALSE;
    page.kind = PageEvent::Kind::Up;
    MouseHeld() = false;
  } else if (!MouseHeld()) {
    return EM_FALSE;
  }
  Queue().push_back(page);
  return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!touch.isChanged) continue;
    PageEvent page{PageEvent::Kind::Move,
                   touch.identifier,
                   {static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)}};
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) page.kind = PageEvent::Kind::Down;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) page.kind = PageEvent::Kind::Up;
    Queue().push_back(page);
  }
  // Taken: the browser then makes no mouse events of its own from the touch, nor scrolls or zooms the page.
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
  const Key key = KeyFromDom(event->key, event->code);
  if (key == Key::Other) return EM_FALSE;  // the browser's own keys stay its own
  if (event->repeat && type == EMSCRIPTEN_EVENT_KEYDOWN) return EM_TRUE;
  Queue().push_back({type == EMSCRIPTEN_EVENT_KEYDOWN ? PageEvent::Kind::KeyDown : PageEvent::Kind::KeyUp, 0, {}, key});
  return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void*) {
  // A notch is about 100 CSS pixels in line mode 0; lines and pages count as notches themselves.
  const double scale = event->deltaMode == DOM_DELTA_PIXEL ? 1.0 / 100.0 : 1.0;
  PageEvent page{PageEvent::Kind::Wheel,
                 0,
                 {static_cast<float>(-event->deltaX * scale), static_cast<float>(-event->deltaY * scale)}};
  Queue().push_back(page);
  return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  // A hidden tab is a window that lost focus: the run pauses, held contacts and keys let go.
  Queue().push_back({event->hidden ? PageEvent::Kind::Hidden : PageEvent::Kind::Shown});
  return EM_FALSE;
}

class CanvasWindow final : public Window {
 public:
  CanvasWindow(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context, glm::ivec2 reference)
      : context_(context), reference_(reference) {
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, OnWheel);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    FitCanvas();
  }
  ~CanvasWindow() override { emscripten_webgl_destroy_context(context_); }

  void PollEvents(Input& input) override {
    input.BeginFrame();
    FitCanvas();
    const ScreenRect game = LetterboxRect(drawable_, reference_);
    std::vector<PageEvent> events;
    events.swap(Queue());
    for (const PageEvent& event : events) Apply(event, game, input);
  }
  bool CloseRequested() const override { return false; }
  // The browser shows the frame when the frame's callback returns.
  void SwapBuffers() override {}

  glm::ivec2 Size() const override { return cssSize_; }
  glm::ivec2 DrawableSize() const override { return drawable_; }

  void SetFullscreen(bool fullscreen) override {
    if (fullscreen) {
      // Browsers allow it only inside a tap's or key's handler: emscripten holds the request until the next one.
      EmscriptenFullscreenStrategy strategy{};
      strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_STRETCH;
      strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_HIDEF;
      strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
      emscripten_request_fullscreen_strategy(kCanvas, EM_TRUE, &strategy);
    } else {
      emscripten_exit_fullscreen();
    }
  }
  bool IsFullscreen() const override {
    EmscriptenFullscreenChangeEvent status{};
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
  }
  glm::ivec2 Position() const override { return {0, 0}; }
  glm::ivec2 WindowedSize() const override { return cssSize_; }
  glm::ivec2 WindowedPosition() const override { return {0, 0}; }

 private:
  // The back buffer follows the canvas' size on the page, in device pixels (at most 2 per CSS pixel: a phone's
  // 3x screen would triple the fill for no visible gain).
  void FitCanvas() {
    double width = 0.0, height = 0.0;
    emscripten_get_element_css_size(kCanvas, &width, &height);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, 2.0);
    cssSize_ = {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
    const glm::ivec2 pixels{std::max(1, static_cast<int>(std::lround(width * ratio))),
                            std::max(1, static_cast<int>(std::lround(height * ratio)))};
    if (pixels != drawable_) {
      emscripten_set_canvas_element_size(kCanvas, pixels.x, pixels.y);
      drawable_ = pixels;
    }
  }

  // CSS pixels from the top-left to the game's pixels from its rectangle's bottom-left.
  glm::vec2 ToGame(glm::vec2 css, const ScreenRect& game) const {
    const float sx = cssSize_.x > 0 ? static_cast<float>(drawable_.x) / cssSize_.x : 1.0f;
    const float sy = cssSize_.y > 0 ? static_cast<float>(drawable_.y) / cssSize_.y : 1.0f;
    return glm::vec2(css.x * sx, drawable_.y - css.y * sy) - glm::vec2(game.origin);
  }

  void Apply(const PageEvent& event, const ScreenRect& game, Input& input) {
    const glm::vec2 at = ToGame(event.css, game);
    switch (event.kind) {
      case PageEvent::Kind::Down:
        // A press on a bar beside the letterboxed game is not the game's.
        if (ScreenRect{{0, 0}, game.size}.Contains(at)) input.ContactDown(event.contact, at);
        break;
      case PageEvent::Kind::Move:
        input.ContactMove(event.contact, at);
        break;
      case PageEvent::Kind::Up:
        input.ContactUp(event.contact, at);
        break;
      case PageEvent::Kind::KeyDown:
        input.KeyDown(event.key);
        // F11 toggles fullscreen as in the desktop window; the browser grants it in the key's release handler.
        if (event.key == Key::F11) SetFullscreen(!IsFullscreen());
        break;
      case PageEvent::Kind::KeyUp:
        input.KeyUp(event.key);
        break;
      case PageEvent::Kind::Wheel:
        input.AddWheel(event.css);
        break;
      case PageEvent::Kind::Hidden:
        input.SetFocus(false);
        break;
      case PageEvent::Kind::Shown:
        input.SetFocus(true);
        break;
    }
  }

  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
  glm::ivec2 reference_;
  glm::ivec2 cssSize_{0, 0};
  glm::ivec2 drawable_{0, 0};
};

}  // namespace

std::unique_ptr<Window> CreateDesktopWindow(const WindowOptions& options) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) {
    Log::Error("Window: this browser gives no WebGL 2 context");
    return nullptr;
  }
  emscripten_webgl_make_context_current(context);
  return std::make_unique<CanvasWindow>(context, options.reference);
}

}  // namespace engine
