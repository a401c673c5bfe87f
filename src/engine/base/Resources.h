#pragma once
// Packaged resources looked up by path without extension ("CSV/song_list", "Config/PanelConfig"). The packaged
// folder is fixed once at start-up (--assets, or the build tree's assets folder); tests point it at fixtures.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  static void SetRoot(std::string folder);
  static const std::string& Root();

  // Full file path of a resource: the first existing file among path, path.json, path.csv, path.txt, or nullopt.
  static std::optional<std::string> Locate(std::string_view path);
  // Whole text of a resource, or nullopt (no log line: callers log what they were looking for).
  static std::optional<std::string> LoadText(std::string_view path);
  // Names (without extension, sorted) of the files directly inside a resource folder.
  static std::vector<std::string> List(std::string_view folder);
};

}  // namespace engine
