/*
 * Carries the window's size, position and fullscreen state from one run to the next through
 * integer preferences under the keys below. Reading checks size and position separately, so a bad
 * one is logged and left at its default while the other still applies. Writing stores the windowed
 * geometry even during fullscreen, so leaving fullscreen in a later run has a real size to return
 * to.
 */
#include "app/WindowGeometry.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/storage/Preferences.h"

namespace pawbeat::app {
namespace {

constexpr const char* kWidth = "windowWidth";
constexpr const char* kHeight = "windowHeight";
constexpr const char* kX = "windowX";
constexpr const char* kY = "windowY";
constexpr const char* kFullscreen = "windowFullscreen";
constexpr int kMinSide = 200;
constexpr int kMaxSide = 16384;
constexpr int kMaxCoordinate = 65536;

}  // namespace

engine::WindowOptions RememberedWindowOptions() {
  using engine::Preferences;
  engine::WindowOptions options;
  // One key is enough to enter here: a stored width of 1280 without a height reads as 1280x0,
  // fails the range check and is logged. With neither key, as on a first run, the default stands
  // silently.
  if (Preferences::HasKey(kWidth) || Preferences::HasKey(kHeight)) {
    const int w = Preferences::GetInt(kWidth, 0);
    const int h = Preferences::GetInt(kHeight, 0);
    if (w >= kMinSide && w <= kMaxSide && h >= kMinSide && h <= kMaxSide) {
      options.size = {w, h};
    } else {
      engine::Log::Error("window: the remembered size " + std::to_string(w) + "x" + std::to_string(h) +
                         " makes no sense; fitting the screen");
    }
  }
  if (Preferences::HasKey(kX) && Preferences::HasKey(kY)) {
    const int x = Preferences::GetInt(kX, kMaxCoordinate + 1);
    const int y = Preferences::GetInt(kY, kMaxCoordinate + 1);
    // Negative coordinates are valid, since a monitor can lie left of or above the main one. Both
    // bounds are exclusive, so 65536 itself is refused.
    if (x > -kMaxCoordinate && x < kMaxCoordinate && y > -kMaxCoordinate && y < kMaxCoordinate) {
      options.hasPosition = true;
      options.position = {x, y};
    } else {
      engine::Log::Error("window: the remembered position makes no sense; centring the window");
    }
  }
  options.fullscreen = Preferences::GetInt(kFullscreen, 0) == 1;
  return options;
}

void RememberWindow(const engine::Window& window) {
  using engine::Preferences;
  const glm::ivec2 size = window.WindowedSize();
  // A size below the minimum would be refused on the next start, so the last good size and
  // position stay stored; the fullscreen flag is saved either way.
  if (size.x >= kMinSide && size.y >= kMinSide) {
    Preferences::SetInt(kWidth, size.x);
    Preferences::SetInt(kHeight, size.y);
    Preferences::SetInt(kX, window.WindowedPosition().x);
    Preferences::SetInt(kY, window.WindowedPosition().y);
  }
  Preferences::SetInt(kFullscreen, window.IsFullscreen() ? 1 : 0);
}

}  // namespace pawbeat::app
