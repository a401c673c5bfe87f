/*
 * Reads the --autoplay text into a spec, starting from the default one, which already means
 * perfect.
 */
#include "app/AutoplaySpec.h"

#include <charconv>
#include <string_view>

namespace pawbeat::app {

std::optional<AutoplaySpec> ParseAutoplay(const std::string& text) {
  AutoplaySpec spec;
  if (text == "perfect") return spec;
  if (text == "good") {
    spec.kind = AutoplaySpec::Kind::Good;
    return spec;
  }
  constexpr std::string_view kMiss = "miss:";
  if (text.rfind(kMiss, 0) != 0) return std::nullopt;
  const char* first = text.data() + kMiss.size();
  const char* last = text.data() + text.size();
  int k = -1;
  auto [end, error] = std::from_chars(first, last, k);
  // A number too large for int sets the error, trailing text leaves end short of last, and
  // "miss:-1" parses but falls to the k < 0 test.
  if (error != std::errc() || end != last || first == last || k < 0) return std::nullopt;
  spec.kind = AutoplaySpec::Kind::Miss;
  spec.missAt = k;
  return spec;
}

}  // namespace pawbeat::app
