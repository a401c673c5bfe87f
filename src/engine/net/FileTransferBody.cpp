// The parts of a local read both builds share: the desktop runs ReadIntoSink on its worker thread, the page inside
// Poll; both publish the same way.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/net/FileTransfer.h"

namespace engine {
namespace {

// Progress and cancellation are checked once per chunk. A 600 KiB file takes three reads of 256,
// 256 and 88 KiB, and the short third one ends the loop.
constexpr std::size_t kChunkBytes = 256 * 1024;

}  // namespace

bool FileTransfer::ReadIntoSink(const std::function<bool(std::size_t bytes, std::size_t total)>& progress) {
  std::FILE* file = std::fopen(path_.c_str(), "rb");
  struct stat info {};
  // The checks run on the open handle, so type and size belong to the very file being read.
  // Opening a directory for reading can succeed on POSIX systems, hence the regular-file test.
  if (!file || ::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
    error_ = std::string("Cannot read file: ") + std::strerror(file ? EISDIR : errno);
    if (file) std::fclose(file);
    return false;
  }
  const auto total = static_cast<std::size_t>(info.st_size);
  sink_.Expect(total);
  std::vector<char> chunk(kChunkBytes);
  bool ok = true;
  // A refusal here or after a chunk leaves ok true, because a cancel is no read error; Read()
  // combines the result with cancel_ itself.
  for (bool more = !progress || progress(0, total); more;) {
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
    if (got > 0 && !sink_.Write(chunk.data(), got)) {
      ok = false;
      error_ = sink_.Error();
      break;
    }
    // A full chunk may be the last one: a 512 KiB file needs a third read that returns 0.
    more = got == chunk.size();
    if (!more && std::ferror(file)) {
      ok = false;
      error_ = "Cannot read file";
    }
    if (progress && !progress(sink_.Size(), total)) break;
  }
  std::fclose(file);
  return ok;
}

void FileTransfer::Publish() {
  if (ok_ && !sink_.Commit()) {
    ok_ = false;
    error_ = sink_.Error();
  }
  if (!ok_) {
    Log::Error("net: reading " + path_ + " failed: " + error_);
    Fail(0, error_);
    return;
  }
  SetStatus(200);
  SetProgress(1.0f, sink_.Size());
  Succeed(sink_.TakeBody());
}

}  // namespace engine
