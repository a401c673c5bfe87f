// The page's opener: the same checks as on the desktop happen in Browser::Open, then a new browser tab
// (window.open) instead of xdg-open. "market:" addresses go to the browser too, which hands them to the store.
#include <emscripten.h>

#include "engine/base/Log.h"
#include "engine/platform/Browser.h"

namespace engine {

SpawnUrlOpener::SpawnUrlOpener(std::string program) : program_(std::move(program)) {}

bool SpawnUrlOpener::Open(const std::string& address) {
  // The address was checked: printable ASCII, a known scheme. A blocked pop-up is the browser's to tell.
  const int opened =
      EM_ASM_INT({ return window.open(UTF8ToString($0), "_blank", "noopener") ? 1 : 0; }, address.c_str());
  if (!opened) Log::Info("browser: the page may not open \"" + Browser::ForLog(address) + "\" (pop-ups blocked?)");
  return true;
}

void SpawnUrlOpener::Poll() {}

}  // namespace engine
