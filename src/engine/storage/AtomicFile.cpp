#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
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

void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool AtomicFile::Replace(const std::string& path, std::string_view bytes, Durability durability) {
  namespace fs = std::filesystem;
  fs::path target(path);
  fs::path folder = target.parent_path();
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    Log::Error("storage: cannot create folder " + folder.string() + ": " + ec.message());
    return false;
  }
  const std::string prefix = "." + target.filename().string() + ".";
  std::string temp = (folder / (prefix + "XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    Log::Error("storage: cannot create a temporary file for " + path + ": " + std::strerror(errno));
    return false;
  }
  // fdatasync is enough: it flushes the contents and the size; the file's times do not matter.
  bool ok = WriteAll(fd, bytes) && ::fdatasync(fd) == 0;
  int savedErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    savedErrno = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    Log::Error("storage: cannot write " + path + ": " + std::strerror(savedErrno));
    return false;
  }
  RemoveLeftoverTemporaries(folder, prefix);
  if (durability == Durability::Durable) SyncFolder(folder);
  return true;
}

std::optional<std::string> AtomicFile::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace engine
