/*
 * Works out where the game reads its assets and writes its data, from the options, the environment
 * and the engine's defaults. UseFolders applies the two folders to the engine, while PathsJson
 * lists the places as text. Both go through AssetsFolder and Absolute, so the same options name
 * the same assets folder.
 */
#include "app/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/AssetsFolder.h"
#include "engine/base/Resources.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Settings.h"
#include "game/core/SongCache.h"

namespace pawbeat::app {
namespace {

// Resolves a relative path against the working directory and folds "." and ".." by text alone, so
// the path need not exist. An empty path stays empty, and an error gives the input back unchanged.
std::string Absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.lexically_normal().string();
}

}  // namespace

std::string LogFilePath(const AppOptions& options) {
  if (!options.dataDir.empty()) return options.dataDir + "/pawbeat.log";
  // A variable that is set but empty counts as unset and falls through to the next choice.
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) return std::string(xdg) + "/pawbeat/pawbeat.log";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/state/pawbeat/pawbeat.log";
  return "pawbeat.log";
}

std::string AssetsFolder(const AppOptions& options) {
  return engine::FindAssetsFolder(options.assetsDir, PAWBEAT_INSTALLED_ASSETS, PAWBEAT_DEFAULT_ASSETS);
}

void UseFolders(const AppOptions& options) {
  engine::Resources::SetRoot(Absolute(AssetsFolder(options)));
  // Without a data folder option the current folder is set again in absolute form, so a later
  // change of working directory cannot move it.
  engine::PersistentFolder::Override(
      Absolute(options.dataDir.empty() ? engine::PersistentFolder::Where() : options.dataDir));
}

std::string PathsJson(const AppOptions& options) {
  // Has to come first, so that Where() below answers with the given data folder.
  if (!options.dataDir.empty()) engine::PersistentFolder::Override(options.dataDir);
  const std::string assets = Absolute(AssetsFolder(options));
  const std::string data = Absolute(engine::PersistentFolder::Where());
  const std::string settings =
      Absolute(options.configFile.empty() ? engine::Settings::DefaultUserFile() : options.configFile);

  const std::string log = Absolute(LogFilePath(options));
  const std::string songCache = Absolute(SongCache::Folder());

  nlohmann::ordered_json out;
  out["assets"] = assets;
  out["persistent"] = data;
  // The cache folder is taken as the parent of the song folder: /a/cache/songs gives /a/cache.
  out["cache"] = std::filesystem::path(songCache).parent_path().string();
  out["log"] = log;
  out["settings_folder"] = std::filesystem::path(settings).parent_path().string();
  out["files"] = {
      {"settings", settings},
      {"packaged_settings", assets + "/Config/settings.json"},
      {"progress", data + "/json/userData.json"},
      {"analytics_record", data + "/json/track.json"},
      {"preferences", data + "/prefs.json"},
      {"events", data + "/events.jsonl"},
      {"song_cache", songCache},
      {"my_songs", data + "/mysongs"},
      {"my_song_charts", data + "/mysongcharts"},
      {"log", log},
  };
  return out.dump(2);
}

}  // namespace pawbeat::app
