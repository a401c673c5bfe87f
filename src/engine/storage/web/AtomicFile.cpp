// Saves on the page: the file system is emscripten's, in memory, with the data folder mounted on IndexedDB
// (IDBFS, set up by the page before the game starts). A replace writes a temporary file and renames it over the
// target, which is one step in memory; then the folder is synced to IndexedDB, so a reload or a closed tab keeps
// what was saved. Only one sync runs at a time: a save during one asks for another when it ends. The
// page has no writer thread (DurableWriter writes each save as it is handed over).

#include "engine/storage/AtomicFile.h"

#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/storage/WriteFaults.h"
#include "engine/storage/web/IdbSync.h"

namespace engine {
namespace {

uint64_t durableWrites = 0;

std::function<void(const std::string&)>& OnCompleted() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

// The one place a replace is done: its file is in place, and IndexedDB is asked to take the folder.
void Completed(const std::string& path) {
  WriteFaults::Succeeded(path);
  ++durableWrites;
  IdbSync::Request();
  if (OnCompleted()) OnCompleted()(path);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool AtomicFile::Replace(const std::string& path, std::string_view bytes) {
  std::error_code ec;
  const std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    WriteFaults::Failed(path, "storage: " + path + " is not a regular file; not replaced");
    return false;
  }
  const std::string temporary = (target.has_parent_path() ? target.parent_path().string() + "/" : std::string()) + "." +
                                target.filename().string() + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    WriteFaults::Failed(path, "storage: cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  const bool written = WriteAll(fd, bytes);
  const int writeError = errno;
  ::close(fd);
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    WriteFaults::Failed(path, "storage: cannot write " + path + ": " + std::strerror(written ? errno : writeError));
    ::unlink(temporary.c_str());
    return false;
  }
  Completed(path);
  return true;
}

uint64_t AtomicFile::DurableWrites() { return durableWrites; }

void AtomicFile::OnDurableWrite(std::function<void(const std::string&)> handler) { OnCompleted() = std::move(handler); }

std::optional<std::string> AtomicFile::Read(const std::string& path, int& error) {
  error = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = errno;
    return std::nullopt;
  }
  std::string text;
  char buffer[16384];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  if (std::ferror(file)) error = EIO;
  std::fclose(file);
  if (error != 0) return std::nullopt;
  return text;
}

}  // namespace engine
