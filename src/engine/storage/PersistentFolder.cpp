/*
 * Settles on one writable folder: an override when one was given, otherwise a location built from
 * the environment. The choice lives in a function-local static in which empty means not chosen
 * yet, so Path() fixes it on first use and creates the directory on each call, while Where() works
 * it out without storing or creating anything.
 */
#include "engine/storage/PersistentFolder.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::string& Current() {
  static std::string folder;
  return folder;
}

std::string XdgDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/pawbeat";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/pawbeat";
  return ".pawbeat";
}

}  // namespace

void PersistentFolder::Override(const std::string& folder) {
  Current() = folder;
  while (Current().size() > 1 && Current().back() == '/') Current().pop_back();
}

const std::string& PersistentFolder::Path() {
  if (Current().empty()) Current() = XdgDataFolder();
  std::error_code ec;
  std::filesystem::create_directories(Current(), ec);
  if (ec) Log::Error("storage: cannot create " + Current() + ": " + ec.message());
  return Current();
}

std::string PersistentFolder::Where() { return Current().empty() ? XdgDataFolder() : Current(); }

void PersistentFolder::Reset() { Current().clear(); }

}  // namespace engine
