#include "engine/storage/PersistentFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/storage/Saving.h"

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

// The open folder whose lock this process holds; -1 when none.
int& ClaimFd() {
  static int fd = -1;
  return fd;
}

void LetGo() {
  if (ClaimFd() >= 0) ::close(ClaimFd());
  ClaimFd() = -1;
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

bool PersistentFolder::Overridden() { return !Current().empty() && Current() != XdgDataFolder(); }

bool PersistentFolder::Claim() {
  if (ClaimFd() >= 0) return true;
  const std::string& folder = Path();
  // Close-on-exec: a program the game starts (the browser) must not hold the folder after the game quits.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;  // Path() logged why; nothing to lock, nothing another instance could lock either
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error != EWOULDBLOCK) return true;  // a file system without locks: one instance is the player's word
    Log::Error("storage: the data folder " + folder + " is in use by another Pawbeat; this run will not save");
    Saving::Stop("Pawbeat is already running: this game will not be saved");
    return false;
  }
  ClaimFd() = fd;
  return true;
}

void PersistentFolder::Reset() {
  LetGo();
  Current().clear();
}

}  // namespace engine
