#pragma once
// HTML-style colour codes of the colour and ball tables: "#" followed by 3, 4, 6 or 8 hexadecimal digits
// (#RGB, #RGBA, #RRGGBB, #RRGGBBAA; a short digit d stands for dd). Every consumer converts through here.

#include <glm/vec4.hpp>
#include <optional>
#include <string_view>

namespace pawbeat {

// Red, green, blue, alpha in 0..1; nullopt when the text is not such a code. Surrounding blanks are allowed.
std::optional<glm::vec4> ParseHtmlColor(std::string_view text);

// As ParseHtmlColor, but a text that does not parse logs one error line naming it and gives opaque white.
glm::vec4 ParseHtmlColorOrWhite(std::string_view text);

}  // namespace pawbeat
