/*
 * Tries the candidates in order of precedence and checks only the installed one on disk: the
 * others are returned as given, whether or not they exist.
 */
#include "engine/base/AssetsFolder.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

std::string ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

std::string FindAssetsFolder(const std::string& option, const std::string& installedRelative,
                             const std::string& buildTreeFolder) {
  if (!option.empty()) return option;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("PAWBEAT_ASSETS"); env && *env) return env;
  const std::string exeFolder = ExecutableFolder();
  if (!exeFolder.empty() && !installedRelative.empty()) {
    // The scene template tells an assets folder from an unrelated share/pawbeat.
    const std::filesystem::path installed = (std::filesystem::path(exeFolder) / installedRelative).lexically_normal();
    // With the error code, an unreadable path counts as not found and falls through instead of
    // throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(installed / "Scene/Game.json", ec)) return installed.string();
  }
  return buildTreeFolder;
}

}  // namespace engine
