#pragma once
// Settings: packaged defaults (a JSON object shipped with the assets) overlaid by the user's settings file
// (--config, default $XDG_CONFIG_HOME/pawbeat/config.json). Keys are dotted paths into nested objects
// ("cdn.base", "ads.fill"). Secrets live only in these files, never in the source tree.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/SettingKeys.h"

namespace engine {

class Settings {
 public:
  // Replaces the settings with `defaults` overlaid by the file at `userFile` (missing file: defaults only;
  // broken file: one log line, defaults only).
  static void Load(const nlohmann::json& defaults, const std::string& userFile);
  // The default user settings file.
  static std::string DefaultUserFile();

  // A key of the catalogue (SettingKeys.h): the programs read their settings only through these, so every key
  // they read is in docs/settings.md with its default. A value of the wrong type counts as missing.
  static std::string Text(const SettingKey& key);
  static double Number(const SettingKey& key);
  static bool Flag(const SettingKey& key);
  // One entry of a table of texts ("attribution.tokens" + "vl_open_day_2"); empty when missing.
  static std::string TableText(const SettingKey& key, const std::string& entry);
  // The value as the settings hold it (null when missing), for keys of more than one form ("ads.fill").
  static nlohmann::json Value(const SettingKey& key);

  // Any dotted key, for tests and the settings tools; game code uses the catalogue above.
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static double GetNumber(const std::string& key, double fallback = 0.0);
  static bool GetBool(const std::string& key, bool fallback = false);
  static bool Has(const std::string& key);
  // Sets a value for this run only (command-line overrides, tests).
  static void Set(const std::string& key, const nlohmann::json& value);
  static void Reset();
};

}  // namespace engine
