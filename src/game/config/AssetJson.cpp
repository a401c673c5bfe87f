/*
 * Turns a JSON resource into a checked object and picks members out of it by type, with nullopt,
 * an empty array or an empty string standing in for whatever is missing or of the wrong kind.
 */
#include "game/config/AssetJson.h"

#include "engine/base/Log.h"
#include "engine/base/Resources.h"

namespace pawbeat::asset {

std::optional<nlohmann::json> LoadDocument(std::string_view path) {
  auto text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Error("config: the config asset is missing: " + std::string(path));
    return std::nullopt;
  }
  // With exceptions switched off by the last argument, a syntax error comes back as a discarded
  // value, which the next test turns into nullopt.
  nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    engine::Log::Error("config: the config asset is not a JSON object: " + std::string(path));
    return std::nullopt;
  }
  return document;
}

nlohmann::json ArrayMember(const nlohmann::json& document, const char* key, std::string_view path) {
  auto it = document.find(key);
  if (it == document.end()) return nlohmann::json::array();
  if (!it->is_array()) {
    engine::Log::Error("config: the config asset " + std::string(path) + " has a " + key + " that is not an array");
    return nlohmann::json::array();
  }
  // The array is copied, so it stays valid after the document is gone.
  return *it;
}

std::string TextMember(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void LogBadEntry(std::string_view path, const char* array, std::size_t index, const std::string& what) {
  engine::Log::Error(std::string(path) + " " + array + "[" + std::to_string(index) + "]: " + what +
                     ", the entry is skipped");
}

}  // namespace pawbeat::asset
