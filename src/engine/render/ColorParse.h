#pragma once
// Colours as content writes them: "#RRGGBB" or "#RRGGBBAA" web colours, or [r, g, b] / [r, g, b, a] in 0..1.

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace engine {

std::optional<glm::vec4> ParseWebColor(std::string_view text);
std::optional<glm::vec4> ParseColorField(const nlohmann::json& value);

}  // namespace engine
