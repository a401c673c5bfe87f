/*
 * Turns colour text or JSON values into RGBA floats, with nullopt for malformed input.
 * ParseColorField passes strings on to ParseWebColor and reads arrays itself; in both, alpha stays
 * 1 when it is not given.
 */
#include "engine/render/ColorParse.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Only the length picks the form: "#f80" has three digits and gives 255, 136, 0, so (1, 0.533, 0,
// 1).
std::optional<glm::vec4> ParseWebColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  const size_t n = text.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  const bool shortForm = n <= 4;  // a short digit d stands for dd
  const size_t channels = shortForm ? n : n / 2;
  glm::vec4 color(1.0f);
  for (size_t c = 0; c < channels; ++c) {
    int value;
    if (shortForm) {
      int d = HexDigit(text[c]);
      if (d < 0) return std::nullopt;
      // d * 17 equals d * 16 + d: "a" is 10 and gives 170, the same as "aa".
      value = d * 17;
    } else {
      int hi = HexDigit(text[2 * c]), lo = HexDigit(text[2 * c + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      value = hi * 16 + lo;
    }
    color[static_cast<int>(c)] = static_cast<float>(value) / 255.0f;
  }
  return color;
}

std::optional<glm::vec4> ParseColorField(const nlohmann::json& value) {
  if (value.is_string()) return ParseWebColor(value.get<std::string>());
  if (!value.is_array() || value.size() < 3 || value.size() > 4) return std::nullopt;
  glm::vec4 color(1.0f);
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) return std::nullopt;
    // Numbers are taken as they are, without clamping, so values above 1 pass through.
    color[static_cast<int>(i)] = value[i].get<float>();
  }
  return color;
}

}  // namespace engine
