#pragma once
// Materials and property values as content writes them in JSON. A material file ("Material/NAME.json"):
//   {"shader": "Gradient", "blend": "opaque"|"alpha"|"additive", "cull": "back"|"off", "queue": 2000,
//    "depthWrite": true, "properties": {"_Color": "#33E6CC", "_Alpha": 1, "_MainTex": "Texture/spark"}}
// Property values: a number is a float, "#RRGGBB[AA]" or [r, g, b(, a)] a colour, any other text a texture path.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/render/Material.h"

namespace engine {

// Fills `block` from a "properties" object; false with `error` set on a value of no known kind.
bool ReadPropertyValues(const nlohmann::json& properties, PropertyBlock& block, std::string& error);
// A material from its JSON document, or nullptr with `error` set.
MaterialPtr MaterialFromJson(const nlohmann::json& json, const std::string& name, std::string& error);

// Packaged PNG textures by resource path without extension ("Texture/spark"), loaded once. A missing one logs
// "Texture not found: PATH" and gives a magenta placeholder.
class Textures {
 public:
  static TexturePtr Get(const std::string& path);
  static void Clear();
};

}  // namespace engine
