/*
 * Turns colour codes from the tables into colour vectors, leaving the digits to the engine's
 * parser once the text is trimmed and known to start with "#".
 */
#include "game/config/ColorParse.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/render/ColorParse.h"
#include "game/config/CsvCell.h"

namespace pawbeat {
std::optional<glm::vec4> ParseHtmlColor(std::string_view text) {
  std::string_view code = csv::Trim(text);
  // Testing for empty first keeps front() valid.
  if (code.empty() || code.front() != '#') return std::nullopt;
  return engine::ParseWebColor(code);
}

glm::vec4 ParseHtmlColorOrWhite(std::string_view text) {
  if (auto color = ParseHtmlColor(text)) return *color;
  engine::Log::Error("config: the colour is not a colour code, white is used: \"" + std::string(text) + "\"");
  return glm::vec4(1.0f);
}

}  // namespace pawbeat
