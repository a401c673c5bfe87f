#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/storage/WriteFaults.h"

namespace engine {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// For pipes and devices, which have no offsets.
bool StreamAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// A writer killed between creating its temporary file and the rename leaves the temporary behind; the next
// successful replace of the same file clears such leftovers.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder, const std::string& prefix) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec);
  if (ec) return;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      std::filesystem::remove(entry.path(), ec);
    }
  }
}

bool SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// For each target, the file this process last put in its place with the folder synced afterwards. While that
// file is still the target, the previous version is not what a power cut could bring back and may be written over;
// after a failed sync, a first write in this process or another process's replace, the folder is synced first.
struct Settled {
  std::mutex mutex;
  std::map<std::string, std::pair<dev_t, ino_t>> files;
};
Settled& Placed() {
  static Settled placed;
  return placed;
}
bool IsSettled(const std::string& path, const struct stat& target) {
  std::lock_guard<std::mutex> lock(Placed().mutex);
  auto it = Placed().files.find(path);
  return it != Placed().files.end() && it->second == std::make_pair(target.st_dev, target.st_ino);
}
void SetSettled(const std::string& path, const struct stat* placed) {
  std::lock_guard<std::mutex> lock(Placed().mutex);
  if (placed) {
    Placed().files[path] = {placed->st_dev, placed->st_ino};
  } else {
    Placed().files.erase(path);
  }
}

// Saved files hold the player's progress and keys: readable by their owner only.
constexpr mode_t kPrivateMode = 0600;

enum class Swap { Done, Failed, Unavailable };

// Writes `bytes` over the previous version and swaps it in. Unavailable: nothing was changed, take the plain way.
Swap ReplaceBySwap(const std::string& path, const std::filesystem::path& folder, const std::string& spare,
                   std::string_view bytes, int& error) {
  struct stat target {};
  if (::lstat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) return Swap::Unavailable;
  if (!IsSettled(path, target)) {
    if (!SyncFolder(folder)) return Swap::Unavailable;
    SetSettled(path, &target);
  }
  // Not through a link, and never waiting on a pipe someone left under the scratch file's name.
  int fd = ::open(spare.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, kPrivateMode);
  if (fd < 0) return Swap::Unavailable;
  // Never waits: a reader still on this previous version, or a second writer at work on it, sends us the plain
  // way. A file another writer swapped in since we opened it is the live file and must not be written over.
  struct stat opened {
  }, named{};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
      ::stat(spare.c_str(), &named) != 0 || opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
    ::close(fd);
    return Swap::Unavailable;
  }
  // The scratch file becomes the record: it takes the record's mode, whatever an older build or the umask left.
  if ((opened.st_mode & 07777) != kPrivateMode && ::fchmod(fd, kPrivateMode) != 0) {
    ::close(fd);
    return Swap::Unavailable;
  }
  const bool written =
      WriteAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fdatasync(fd) == 0;
  if (!written) {
    error = errno;
    ::close(fd);
    return Swap::Failed;  // only the scratch file is spoilt
  }
  if (::renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0) {
    error = errno;
    ::close(fd);
    return error == EINVAL || error == ENOSYS || error == EXDEV ? Swap::Unavailable : Swap::Failed;
  }
  ::close(fd);
  SetSettled(path, SyncFolder(folder) ? &opened : nullptr);
  return Swap::Done;
}

// A device or a pipe is written as it stands: renaming a file over it would take its place (as root, over the
// machine's /dev/null). The open alone must not wait for a pipe's reader; a pipe nobody reads is refused.
bool WritePlainly(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    Log::Error("storage: cannot write " + path + ": " +
               (errno == ENXIO ? "a pipe nobody reads" : std::strerror(errno)));
    return false;
  }
  bool ok = ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 && StreamAll(fd, bytes);
  const int error = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) Log::Error("storage: cannot write " + path + ": " + std::strerror(error));
  return ok;
}

std::atomic<uint64_t> durableWrites{0};

struct CompletionHandler {
  std::mutex mutex;
  std::function<void(const std::string&)> handler;
};
CompletionHandler& OnCompleted() {
  static CompletionHandler completed;
  return completed;
}

// The one place a replace is known to be on the disk: the new file, its rename and the folder are flushed.
void Completed(const std::string& path) {
  WriteFaults::Succeeded(path);
  durableWrites.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard<std::mutex> lock(OnCompleted().mutex);
  if (OnCompleted().handler) OnCompleted().handler(path);
}

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

bool AtomicFile::Replace(const std::string& path, std::string_view bytes) {
  namespace fs = std::filesystem;
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    if (S_ISLNK(existing.st_mode)) {
      // Written through: realpath follows every link, so the target is a regular file, a device or missing.
      char* resolved = ::realpath(path.c_str(), nullptr);
      if (resolved == nullptr) {
        Log::Error("storage: not writing " + path + ": it is a link to nothing (" + std::strerror(errno) + ")");
        return false;
      }
      const std::string target(resolved);
      std::free(resolved);
      return Replace(target, bytes);
    }
    if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)) return WritePlainly(path, bytes);
    Log::Error("storage: not writing " + path + ": it is " + KindOf(existing.st_mode));
    return false;
  }
  fs::path target(path);
  fs::path folder = target.parent_path();
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    WriteFaults::Failed(path, "storage: cannot create folder " + folder.string() + ": " + ec.message());
    return false;
  }
  const std::string prefix = "." + target.filename().string() + ".";
  int savedErrno = 0;
  switch (ReplaceBySwap(path, folder, (folder / (prefix + "prev")).string(), bytes, savedErrno)) {
    case Swap::Done:
      RemoveLeftoverTemporaries(folder, prefix);
      Completed(path);
      return true;
    case Swap::Failed:
      WriteFaults::Failed(path, "storage: cannot write " + path + ": " + std::strerror(savedErrno));
      return false;
    case Swap::Unavailable:
      break;
  }

  std::string temp = (folder / (prefix + "XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    WriteFaults::Failed(path, "storage: cannot create a temporary file for " + path + ": " + std::strerror(errno));
    return false;
  }
  // fdatasync is enough: it flushes the contents and the size; the file's times do not matter.
  struct stat placed {};
  bool ok = WriteAll(fd, bytes) && ::fdatasync(fd) == 0 && ::fstat(fd, &placed) == 0;
  savedErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    savedErrno = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    WriteFaults::Failed(path, "storage: cannot write " + path + ": " + std::strerror(savedErrno));
    return false;
  }
  RemoveLeftoverTemporaries(folder, prefix);
  SetSettled(path, SyncFolder(folder) ? &placed : nullptr);
  Completed(path);
  return true;
}

uint64_t AtomicFile::DurableWrites() { return durableWrites.load(std::memory_order_relaxed); }

void AtomicFile::OnDurableWrite(std::function<void(const std::string&)> handler) {
  std::lock_guard<std::mutex> lock(OnCompleted().mutex);
  OnCompleted().handler = std::move(handler);
}

std::optional<std::string> AtomicFile::Read(const std::string& path, int& error) {
  error = 0;
  // The shared lock keeps a writer from writing over this file while it is read (once swapped out it is the next
  // replace's scratch file); a file swapped out while we waited for the lock is opened again.
  for (int attempt = 0;; ++attempt) {
    // A pipe is opened without waiting for a writer, then read as it comes.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      error = errno;
      return std::nullopt;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    ::flock(fd, LOCK_SH);  // a file system without locks is read as it is
    struct stat opened {
    }, named{};
    if (attempt < 8 && ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
        (opened.st_ino != named.st_ino || opened.st_dev != named.st_dev)) {
      ::close(fd);
      continue;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        text.append(buffer, static_cast<size_t>(n));
      } else if (n == 0) {
        break;
      } else if (errno != EINTR) {
        error = errno;  // callers name the cause
        ::close(fd);
        return std::nullopt;
      }
    }
    ::close(fd);
    return text;
  }
}

}  // namespace engine
