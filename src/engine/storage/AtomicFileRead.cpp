// The plain Read of both builds: the one that tells why, each build's own (shared locks on the desktop), sets errno.

#include <cerrno>

#include "engine/storage/AtomicFile.h"

namespace engine {

std::optional<std::string> AtomicFile::Read(const std::string& path) {
  int error = 0;
  std::optional<std::string> text = Read(path, error);
  errno = error;
  return text;
}

}  // namespace engine
