#include "engine/net/FileTransfer.h"

namespace engine {

FileTransfer::FileTransfer(HttpRequest& request, std::string path, const RequestOptions& options)
    : Transfer(request), path_(std::move(path)), sink_(options.saveToFile, options.maxBytes) {
  worker_ = std::thread([this] { Read(); });
}

FileTransfer::~FileTransfer() { Stop(); }

void FileTransfer::Read() {
  const bool ok = ReadIntoSink([this](std::size_t bytes, std::size_t total) {
    total_.store(total);
    bytes_.store(bytes, std::memory_order_relaxed);
    return !cancel_.load(std::memory_order_relaxed);
  });
  // The saved copy is moved into place by Poll on the main thread, so a cancel can never race the rename.
  ok_ = ok && !cancel_.load();
  done_.store(true, std::memory_order_release);
}

void FileTransfer::Poll() {
  if (Finished()) return;
  std::size_t total = total_.load();
  std::size_t bytes = bytes_.load(std::memory_order_relaxed);
  if (!done_.load(std::memory_order_acquire)) {
    SetProgress(total > 0 ? static_cast<float>(bytes) / static_cast<float>(total) : 0.0f, bytes);
    return;
  }
  worker_.join();
  Publish();
}

void FileTransfer::Stop() {
  // The worker must be joined before the sink is touched. It looks at cancel_ between chunks, so
  // the wait is about one chunk at most.
  cancel_.store(true);
  if (worker_.joinable()) worker_.join();
  sink_.Discard();
}

}  // namespace engine
