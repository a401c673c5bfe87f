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

nlohmann::json::json_pointer Pointer(const std::string& key) {
  std::string path = "/";
  for (char c : key) path += (c == '.') ? '/' : c;
  return nlohmann::json::json_pointer(path);
}

const nlohmann::json* Find(const std::string& key) {
  auto ptr = Pointer(key);
  if (!Values().contains(ptr)) return nullptr;
  return &Values()[ptr];
}

}  // namespace

void Settings::Load(const nlohmann::json& defaults, const std::string& userFile) {
  Values() = defaults.is_object() ? defaults : nlohmann::json::object();
  auto text = AtomicFile::Read(userFile);
  if (!text) return;
  nlohmann::json user;
  JsonReadError error;
  if (!ReadBoundedJson(*text, user, error) || !user.is_object()) {
    Log::Error("settings: " + userFile + " is not a JSON object; using the packaged defaults");
    return;
  }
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

void Settings::Set(const std::string& key, const nlohmann::json& value) { Values()[Pointer(key)] = value; }

void Settings::Reset() { Values() = nlohmann::json::object(); }

}  // namespace engine
