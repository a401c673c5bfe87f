#pragma once
// Settings: packaged defaults (a JSON object shipped with the assets) overlaid by the user's settings file
// (--config, default $XDG_CONFIG_HOME/pawbeat/config.json). Keys are dotted paths into nested objects
// ("cdn.base", "ads.fill"). Secrets live only in these files, never in the source tree.

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Settings {
 public:
  // Replaces the settings with `defaults` overlaid by the file at `userFile` (missing file: defaults only;
  // broken file: one log line, defaults only).
  static void Load(const nlohmann::json& defaults, const std::string& userFile);
  // The default user settings file.
  static std::string DefaultUserFile();

  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static double GetNumber(const std::string& key, double fallback = 0.0);
  static bool GetBool(const std::string& key, bool fallback = false);
  static bool Has(const std::string& key);
  // Sets a value for this run only (command-line overrides, tests).
  static void Set(const std::string& key, const nlohmann::json& value);
  static void Reset();
};

}  // namespace engine
