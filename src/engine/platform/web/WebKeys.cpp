#include "engine/platform/web/WebKeys.h"

#include <cstring>

namespace engine {

Key KeyFromDom(const char* key, const char* code) {
  struct Entry {
    const char* name;
    Key key;
  };
  // `code` names the physical key (A and D stay where they are on any layout); `key` the meaning.
  static const Entry kCodes[] = {
      {"KeyA", Key::A}, {"KeyD", Key::D}, {"Space", Key::Space}, {"NumpadEnter", Key::Enter}};
  static const Entry kKeys[] = {
      {"Escape", Key::Escape}, {"F11", Key::F11},        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
      {"ArrowUp", Key::Up},    {"ArrowDown", Key::Down}, {"Enter", Key::Enter},    {"Backspace", Key::Backspace},
      {"GoBack", Key::Escape}, {" ", Key::Space}};
  for (const Entry& entry : kCodes) {
    if (std::strcmp(code, entry.name) == 0) return entry.key;
  }
  for (const Entry& entry : kKeys) {
    if (std::strcmp(key, entry.name) == 0) return entry.key;
  }
  return Key::Other;
}

}  // namespace engine
