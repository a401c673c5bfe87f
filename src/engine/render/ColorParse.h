#pragma once
// Colours as content writes them: web colours "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (the "#" optional), or
// [r, g, b] / [r, g, b, a] in 0..1. The one colour-code parser of the program; the game's tables use it too.

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace engine {

std::optional<glm::vec4> ParseWebColor(std::string_view text);
std::optional<glm::vec4> ParseColorField(const nlohmann::json& value);

}  // namespace engine
