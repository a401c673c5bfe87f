#include "game/config/ColorParse.h"

#include <string>

#include "engine/base/Log.h"
#include "game/config/CsvCell.h"

namespace pawbeat {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<glm::vec4> ParseHtmlColor(std::string_view text) {
  std::string_view code = csv::Trim(text);
  if (code.empty() || code.front() != '#') return std::nullopt;
  code.remove_prefix(1);
  const size_t n = code.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  const bool shortForm = n <= 4;
  const size_t channels = shortForm ? n : n / 2;
  float out[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (size_t c = 0; c < channels; ++c) {
    int value;
    if (shortForm) {
      int d = HexDigit(code[c]);
      if (d < 0) return std::nullopt;
      value = d * 17;
    } else {
      int hi = HexDigit(code[2 * c]);
      int lo = HexDigit(code[2 * c + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      value = hi * 16 + lo;
    }
    out[c] = static_cast<float>(value) / 255.0f;
  }
  return glm::vec4(out[0], out[1], out[2], out[3]);
}

glm::vec4 ParseHtmlColorOrWhite(std::string_view text) {
  if (auto color = ParseHtmlColor(text)) return *color;
  engine::Log::Error("the colour is not a colour code, white is used: \"" + std::string(text) + "\"");
  return glm::vec4(1.0f);
}

}  // namespace pawbeat
