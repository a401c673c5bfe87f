#include "game/core/SongCache.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/storage/PersistentFolder.h"

namespace pawbeat {
namespace fs = std::filesystem;
namespace {

bool& Moved() {
  static bool moved = false;
  return moved;
}

std::string XdgCacheFolder() {
  // A relative XDG path is invalid and ignored, as the XDG rules say.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/pawbeat/mp3";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/pawbeat/mp3";
  return engine::PersistentFolder::Where() + "/mp3";
}

// Moves one file, copying when the two folders are on different file systems.
bool MoveFile(const fs::path& from, const fs::path& to, std::error_code& ec) {
  fs::rename(from, to, ec);
  if (ec != std::errc::cross_device_link) return !ec;
  ec.clear();
  if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) return false;
  fs::remove(from, ec);
  return !ec;
}

// The data folder's "mp3" of earlier versions: each song is moved unless the cache has it already (then the old
// copy goes), and the emptied folder is removed. A song that cannot be moved stays and is still found there.
void MoveOldSongs(const fs::path& old, const fs::path& cache) {
  std::error_code ec;
  if (!fs::is_directory(old, ec)) return;
  fs::create_directories(cache, ec);
  if (ec) {
    engine::Log::Error("song cache: cannot create " + cache.string() + ": " + ec.message() + "; songs stay in " +
                       old.string());
    return;
  }
  int moved = 0;
  int failed = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(old, ec)) {
    if (!entry.is_regular_file(ec) || entry.path().extension() != ".mp3") continue;
    const fs::path target = cache / entry.path().filename();
    std::error_code fileEc;
    if (fs::exists(target, fileEc)) {
      fs::remove(entry.path(), fileEc);
    } else if (MoveFile(entry.path(), target, fileEc)) {
      ++moved;
    } else {
      ++failed;
    }
  }
  fs::remove(old, ec);  // only when empty
  if (moved > 0) {
    engine::Log::Info("song cache: moved " + std::to_string(moved) + " songs from " + old.string() + " to " +
                      cache.string());
  }
  if (failed > 0) {
    engine::Log::Error("song cache: " + std::to_string(failed) + " songs could not be moved from " + old.string() +
                       "; they are read from there");
  }
}

}  // namespace

std::string SongCache::Folder() {
  return engine::PersistentFolder::Overridden() ? engine::PersistentFolder::Where() + "/mp3" : XdgCacheFolder();
}

std::string SongCache::SongPath(int songID) {
  const std::string name = "/" + std::to_string(songID) + ".mp3";
  const std::string cached = Folder() + name;
  if (engine::PersistentFolder::Overridden()) return cached;
  if (!Moved()) {
    Moved() = true;
    MoveOldSongs(engine::PersistentFolder::Where() + "/mp3", Folder());
  }
  // A song an earlier version cached and that could not be moved is still played from there.
  std::error_code ec;
  const std::string old = engine::PersistentFolder::Where() + "/mp3" + name;
  if (!fs::exists(cached, ec) && fs::is_regular_file(old, ec)) return old;
  return cached;
}

void SongCache::Reset() { Moved() = false; }

}  // namespace pawbeat
