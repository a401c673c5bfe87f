/*
 * Stores a response body in memory or in a temporary file next to its target, and clears away
 * temporary files left by processes that ended. Write() opens the file at the first bytes and
 * counts them against the limit; Commit() syncs it and renames it over the target. Discard() drops
 * whatever is unfinished and also runs on destruction. The first error sticks: later Write() and
 * Commit() calls fail at once.
 */
#include "engine/net/BodySink.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Unique within the process, so two transfers to one target never share a temporary file.
std::string TemporaryNameFor(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  return target + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

// Syncing a file does not cover its directory entry; the folder needs its own fsync for the rename
// to survive a power loss.
bool SyncFolderOf(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// "NAME.part-PID-N": the PID, or 0 when the name has another form.
pid_t PartFileOwner(const std::string& name) {
  // Searches from the end, as the target's own name may contain ".part-". In "song.ogg.part-412-7"
  // it is found at 8, the PID starts at 14 and the dash is at 17, giving 412.
  const std::size_t at = name.rfind(".part-");
  if (at == std::string::npos) return 0;
  const std::size_t dash = name.find('-', at + 6);
  if (dash == std::string::npos || dash == at + 6 || dash + 1 == name.size()) return 0;
  const std::string pid = name.substr(at + 6, dash - at - 6);
  const std::string count = name.substr(dash + 1);
  const auto digits = [](const std::string& t) { return t.find_first_not_of("0123456789") == std::string::npos; };
  // Nine digits at most keep the number within a 32-bit pid_t and stop std::stol from throwing.
  if (!digits(pid) || !digits(count) || pid.size() > 9) return 0;
  return static_cast<pid_t>(std::stol(pid));
}

}  // namespace

// Files carrying this process's own PID are removed too, so call it before any transfer here
// writes into the folder. A folder that cannot be read ends the loop with nothing removed.
int RemoveAbandonedPartFiles(const std::string& folder) {
  std::error_code ec;
  int removed = 0;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t owner = PartFileOwner(it->path().filename().string());
    if (owner <= 0) continue;
    // Another process that still runs (kill answers, or refuses for another user's process) may be writing it.
    if (owner != ::getpid() && (::kill(owner, 0) == 0 || errno != ESRCH)) continue;
    std::error_code removeError;
    if (std::filesystem::remove(it->path(), removeError)) ++removed;
  }
  if (removed > 0) Log::Info("net: removed " + std::to_string(removed) + " unfinished download(s) in " + folder);
  return removed;
}

BodySink::BodySink(std::string targetFile, std::size_t maxBytes)
    : target_(std::move(targetFile)), maxBytes_(maxBytes) {}

BodySink::~BodySink() { Discard(); }

void BodySink::Expect(std::size_t size) {
  // A size beyond the limit reserves nothing, so an announced length cannot force a huge
  // allocation.
  if (target_.empty() && size <= maxBytes_) memory_.reserve(size);
}

bool BodySink::OpenTemporary() {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(target_).parent_path();
  // A failure here is not checked, because fopen below then fails and reports it.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  temporary_ = TemporaryNameFor(target_);
  file_ = std::fopen(temporary_.c_str(), "wb");
  if (!file_) {
    Log::Error("net: cannot create " + temporary_ + ": " + std::strerror(errno));
    error_ = "Cannot write file";
    temporary_.clear();
    return false;
  }
  return true;
}

bool BodySink::Write(const char* data, std::size_t size) {
  if (!error_.empty()) return false;
  // Subtracting avoids the overflow that size_ + size could have; size_ stays at or below
  // maxBytes_. With a limit of 100 and 90 stored, 10 more bytes fit and 11 are refused.
  if (size > maxBytes_ - size_) {
    error_ = "Response too large";
    return false;
  }
  if (target_.empty()) {
    memory_.append(data, size);
  } else {
    if (!file_ && !OpenTemporary()) return false;
    if (std::fwrite(data, 1, size, file_) != size) {
      Log::Error("net: cannot write " + temporary_ + ": " + std::strerror(errno));
      error_ = "Cannot write file";
      return false;
    }
  }
  size_ += size;
  return true;
}

bool BodySink::Commit() {
  if (!error_.empty()) return false;
  if (target_.empty()) return true;
  if (!file_ && !OpenTemporary()) return false;  // an empty body still makes an (empty) file
  // The bytes must reach the disk before the rename, or a crash could leave the target name on
  // incomplete content.
  bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  // fclose stands first so that it runs even after a failed flush. The stream is gone whatever it
  // returns, hence the null below.
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (ok && std::rename(temporary_.c_str(), target_.c_str()) == 0) {
    temporary_.clear();
    // The result is ignored, since the target is already in place.
    SyncFolderOf(target_);
    return true;
  }
  Log::Error("net: cannot replace " + target_ + ": " + std::strerror(errno));
  error_ = "Cannot write file";
  Discard();
  return false;
}

// May be called repeatedly. It leaves size_ and error_ as they are, but empties an in-memory body,
// so TakeBody() has to come first.
void BodySink::Discard() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    std::remove(temporary_.c_str());
    temporary_.clear();
  }
  memory_.clear();
}

}  // namespace engine
