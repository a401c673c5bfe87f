/*
 * Serves a local file through the same request interface as a download. A worker thread started by
 * the constructor copies the file in chunks into the sink. Poll, on the main thread, publishes
 * progress and, once done_ is set, joins the worker, commits the sink and settles the request.
 * Until done_ is set, the sink, ok_ and error_ belong to the worker.
 */
#include "engine/net/FileTransfer.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr std::size_t kChunkBytes = 256 * 1024;

}  // namespace

FileTransfer::FileTransfer(HttpRequest& request, std::string path, const RequestOptions& options)
    : Transfer(request), path_(std::move(path)), sink_(options.saveToFile, options.maxBytes) {
  worker_ = std::thread([this] { Read(); });
}

FileTransfer::~FileTransfer() { Stop(); }

void FileTransfer::Read() {
  std::FILE* file = std::fopen(path_.c_str(), "rb");
  struct stat info {};
  if (!file || ::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
    error_ = std::string("Cannot read file: ") + std::strerror(file ? EISDIR : errno);
    if (file) std::fclose(file);
    done_.store(true, std::memory_order_release);
    return;
  }
  total_.store(static_cast<std::size_t>(info.st_size));
  sink_.Expect(static_cast<std::size_t>(info.st_size));
  std::vector<char> chunk(kChunkBytes);
  bool ok = true;
  while (!cancel_.load(std::memory_order_relaxed)) {
    std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
    if (got > 0 && !sink_.Write(chunk.data(), got)) {
      ok = false;
      error_ = sink_.Error();
      break;
    }
    bytes_.store(sink_.Size(), std::memory_order_relaxed);
    // A short read means the end or an error. A 600 KiB file comes as 256, 256 and 88 KiB; one of
    // 512 KiB needs a third read that gets nothing.
    if (got < chunk.size()) {
      if (std::ferror(file)) {
        ok = false;
        error_ = "Cannot read file";
      }
      break;
    }
  }
  std::fclose(file);
  // The saved copy is moved into place by Poll on the main thread, so a cancel can never race the rename.
  ok_ = ok && !cancel_.load();
  done_.store(true, std::memory_order_release);
}

void FileTransfer::Poll() {
  if (Finished()) return;
  std::size_t total = total_.load();
  std::size_t bytes = bytes_.load(std::memory_order_relaxed);
  // Acquire pairs with the worker's release store, so ok_, error_ and the sink's contents can be
  // read past this check.
  if (!done_.load(std::memory_order_acquire)) {
    SetProgress(total > 0 ? static_cast<float>(bytes) / static_cast<float>(total) : 0.0f, bytes);
    return;
  }
  worker_.join();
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
  // The worker must be joined before the sink is touched. It looks at cancel_ between chunks, so
  // the wait is about one chunk at most.
  cancel_.store(true);
  if (worker_.joinable()) worker_.join();
  sink_.Discard();
}

}  // namespace engine
