/*
 * Turns the autoplay text into a mode by exact, case-sensitive match, with "miss:" alone taking a
 * number after it.
 */
#include "app/AutoplayMode.h"

#include <charconv>
#include <string_view>

namespace pawbeat::app {

std::optional<AutoplayMode> ParseAutoplay(const std::string& text) {
  AutoplayMode mode;
  if (text == "perfect") return mode;
  if (text == "good") {
    mode.kind = AutoplayMode::Kind::Good;
    return mode;
  }
  if (text == "keys") {
    mode.kind = AutoplayMode::Kind::Keys;
    return mode;
  }
  if (text == "still") {
    mode.kind = AutoplayMode::Kind::Still;
    return mode;
  }
  constexpr std::string_view kMiss = "miss:";
  if (text.rfind(kMiss, 0) != 0) return std::nullopt;
  const char* first = text.data() + kMiss.size();
  const char* last = text.data() + text.size();
  int k = -1;
  auto [end, error] = std::from_chars(first, last, k);
  // The number must fill the rest of the text: "miss:12" gives 12, while "miss:" is empty,
  // "miss:12x" stops early and "miss:-3" is negative.
  if (error != std::errc() || end != last || first == last || k < 0) return std::nullopt;
  mode.kind = AutoplayMode::Kind::Miss;
  mode.missAt = k;
  return mode;
}

}  // namespace pawbeat::app
