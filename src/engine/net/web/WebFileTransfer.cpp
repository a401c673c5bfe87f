// Local files on the page live in memory (the packaged data and the IndexedDB-backed folders): a read is a copy,
// done at the first Poll instead of on a worker thread, which the page does not have.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/net/FileTransfer.h"

namespace engine {

FileTransfer::FileTransfer(HttpRequest& request, std::string path, const RequestOptions& options)
    : Transfer(request), path_(std::move(path)), sink_(options.saveToFile, options.maxBytes) {}

FileTransfer::~FileTransfer() { Stop(); }

void FileTransfer::Read() {
  std::FILE* file = std::fopen(path_.c_str(), "rb");
  struct stat info {};
  if (!file || ::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
    error_ = std::string("Cannot read file: ") + std::strerror(file ? EISDIR : errno);
    if (file) std::fclose(file);
    done_ = true;
    return;
  }
  sink_.Expect(static_cast<std::size_t>(info.st_size));
  std::vector<char> chunk(256 * 1024);
  bool ok = true;
  for (;;) {
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
    if (got > 0 && !sink_.Write(chunk.data(), got)) {
      ok = false;
      error_ = sink_.Error();
      break;
    }
    if (got < chunk.size()) {
      if (std::ferror(file)) {
        ok = false;
        error_ = "Cannot read file";
      }
      break;
    }
  }
  std::fclose(file);
  ok_ = ok;
  done_ = true;
}

void FileTransfer::Poll() {
  if (Finished() || cancel_) return;
  if (!done_) Read();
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

void FileTransfer::Stop() {
  cancel_ = true;
  sink_.Discard();
}

}  // namespace engine
