/*
 * Answers settings lookups from one JSON tree, built by laying the user's file over the packaged
 * defaults. Load replaces the tree, Set changes one value and Reset empties it; the getters find a
 * value by its dotted key and check its JSON type. With a SettingKey, Text, Number and Flag turn
 * to the key's built-in default on a miss, while the getters that take a plain string key use the
 * caller's fallback. The tree is static and has no lock.
 */
#include "engine/storage/Settings.h"

#include <cstdlib>

#include "engine/base/BoundedJson.h"
#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

nlohmann::json& Values() {
  static nlohmann::json values = nlohmann::json::object();
  return values;
}

// "ads.fill" becomes the JSON pointer "/ads/fill".
nlohmann::json::json_pointer Pointer(const std::string& key) {
  std::string path = "/";
  for (char c : key) path += (c == '.') ? '/' : c;
  return nlohmann::json::json_pointer(path);
}

// The pointer leads into the shared tree, so use it before the next Load, Set or Reset.
const nlohmann::json* Find(const std::string& key) {
  auto ptr = Pointer(key);
  // Checked first because operator[] on a non-const tree would create the missing entry, and a
  // mere lookup would then change what Has reports.
  if (!Values().contains(ptr)) return nullptr;
  return &Values()[ptr];
}

// With exceptions off, bad JSON gives a discarded value that fails the type checks, so the getters
// end at "", 0.0 or false.
nlohmann::json Fallback(const SettingKey& key) { return nlohmann::json::parse(key.fallback, nullptr, false); }

}  // namespace

std::string Settings::Text(const SettingKey& key) {
  const nlohmann::json* v = Find(key.name);
  if (v && v->is_string()) return v->get<std::string>();
  const nlohmann::json fallback = Fallback(key);
  return fallback.is_string() ? fallback.get<std::string>() : std::string();
}

double Settings::Number(const SettingKey& key) {
  const nlohmann::json* v = Find(key.name);
  if (v && v->is_number()) return v->get<double>();
  const nlohmann::json fallback = Fallback(key);
  return fallback.is_number() ? fallback.get<double>() : 0.0;
}

bool Settings::Flag(const SettingKey& key) {
  const nlohmann::json* v = Find(key.name);
  if (v && v->is_boolean()) return v->get<bool>();
  const nlohmann::json fallback = Fallback(key);
  return fallback.is_boolean() && fallback.get<bool>();
}

// The key's own default is not consulted here: a missing table gives an empty text.
std::string Settings::TableText(const SettingKey& key, const std::string& entry) {
  const nlohmann::json* table = Find(key.name);
  if (!table || !table->is_object()) return "";
  auto it = table->find(entry);
  return it != table->end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns a copy, or JSON null when the key is absent; the default is left out.
nlohmann::json Settings::Value(const SettingKey& key) {
  const nlohmann::json* v = Find(key.name);
  return v ? *v : nlohmann::json();
}

void Settings::Load(const nlohmann::json& defaults, const std::string& userFile) {
  Values() = defaults.is_object() ? defaults : nlohmann::json::object();
  // A missing user file and an unreadable one end alike: the defaults stand, without a log line
  // here.
  auto text = AtomicFile::Read(userFile);
  if (!text) return;
  nlohmann::json user;
  JsonReadError error;
  if (!ReadBoundedJson(*text, user, error, /*allowComments=*/true) || !user.is_object()) {
    Log::Error("settings: " + userFile + " is not a JSON object; using the packaged defaults");
    return;
  }
  // Objects merge member by member, other values replace, and null removes. Defaults
  // {"ads":{"fill":"always","ecpm":10}} with a user file {"ads":{"fill":"never"}} keep ecpm at 10.
  Values().merge_patch(user);
}

std::string Settings::DefaultUserFile() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/pawbeat/config.json";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/pawbeat/config.json";
  return "config.json";
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
  const nlohmann::json* v = Find(key);
  return v && v->is_string() ? v->get<std::string>() : fallback;
}

double Settings::GetNumber(const std::string& key, double fallback) {
  const nlohmann::json* v = Find(key);
  return v && v->is_number() ? v->get<double>() : fallback;
}

bool Settings::GetBool(const std::string& key, bool fallback) {
  const nlohmann::json* v = Find(key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

bool Settings::Has(const std::string& key) { return Find(key) != nullptr; }

// Missing levels are created on the way: setting "ads.fill" in an empty tree first makes the
// object ads.
void Settings::Set(const std::string& key, const nlohmann::json& value) { Values()[Pointer(key)] = value; }

void Settings::Reset() { Values() = nlohmann::json::object(); }

}  // namespace engine
