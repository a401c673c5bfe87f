/*
 * Turns JSON into materials and property values, and caches the textures they name.
 * MaterialFromJson takes the shader's defaults from MakeMaterial, overrides render state where the
 * file gives it, then lets ReadPropertyValues write into the material's block, which reaches
 * Textures::Get for texture paths. Errors travel back as text in `error`, while a missing texture
 * is logged and replaced without failing the material.
 */
#include "engine/render/MaterialFile.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/render/ColorParse.h"

namespace engine {
namespace {

std::map<std::string, TexturePtr>& TextureCache() {
  static std::map<std::string, TexturePtr> cache;
  return cache;
}

}  // namespace

// Stops at the first bad value; properties read before it stay in `block`.
bool ReadPropertyValues(const nlohmann::json& properties, PropertyBlock& block, std::string& error) {
  if (!properties.is_object()) {
    error = "\"properties\" must be an object";
    return false;
  }
  for (const auto& [name, value] : properties.items()) {
    if (value.is_number()) {
      block.SetFloat(name, value.get<float>());
    } else if (std::optional<glm::vec4> color = ParseColorField(value)) {
      block.SetColor(name, *color);
    } else if (value.is_string() && !value.get<std::string>().empty() && value.get<std::string>()[0] != '#') {
      block.SetTexture(name, Textures::Get(value.get<std::string>()));
    } else {
      error = "property " + name + " is neither a number, a colour nor a texture";
      return false;
    }
  }
  return true;
}

MaterialPtr MaterialFromJson(const nlohmann::json& json, const std::string& name, std::string& error) {
  if (!json.is_object() || !json.contains("shader") || !json["shader"].is_string()) {
    error = "a material needs a \"shader\" name";
    return nullptr;
  }
  MaterialPtr material = MakeMaterial(json["shader"].get<std::string>(), name);
  // value() returns the fallback for an absent key but throws when the key holds the wrong type,
  // such as a text for "queue".
  try {
    // An absent blend reads as empty and leaves the shader's own mode in place.
    const std::string blend = json.value("blend", std::string());
    if (blend == "opaque") material->SetBlend(BlendMode::Opaque);
    if (blend == "alpha") material->SetBlend(BlendMode::Alpha);
    if (blend == "additive") material->SetBlend(BlendMode::Additive);
    if (!blend.empty() && blend != "opaque" && blend != "alpha" && blend != "additive") {
      error = "unknown blend " + blend;
      return nullptr;
    }
    const std::string cull = json.value("cull", std::string());
    if (cull == "back") material->SetCull(CullMode::Back);
    if (cull == "off") material->SetCull(CullMode::Off);
    // The current setting is the fallback: a "Particles" file without "queue" keeps 3000.
    material->SetRenderQueue(json.value("queue", material->RenderQueue()));
    material->SetDepthWrite(json.value("depthWrite", material->DepthWrite()));
  } catch (const nlohmann::json::exception& e) {
    error = std::string("bad material field: ") + e.what();
    return nullptr;
  }
  // Comes after MakeMaterial's defaults, so a "_Color" in the file replaces the white one.
  if (auto it = json.find("properties"); it != json.end() && !ReadPropertyValues(*it, material->Properties(), error)) {
    return nullptr;
  }
  return material;
}

TexturePtr Textures::Get(const std::string& path) {
  if (auto it = TextureCache().find(path); it != TextureCache().end()) return it->second;
  TexturePtr texture;
  if (std::optional<std::string> file = Resources::Locate(path + ".png")) texture = Texture::LoadPng(*file);
  if (!texture) {
    Log::Error("Texture not found: " + path);
    texture = Texture::Solid(0xff00ffffu, "missing " + path);
  }
  // The placeholder is cached too, so a missing path is logged once until Clear.
  return TextureCache()[path] = texture;
}

void Textures::Clear() { TextureCache().clear(); }

}  // namespace engine
