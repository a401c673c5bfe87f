#pragma once
// Internal to the net module: a local file read on a worker thread. A large file read in one frame would stall it,
// so the bytes are read in chunks off the main thread; progress and the result are published by Poll().

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/BodySink.h"
#include "engine/net/Transfer.h"

namespace engine {

class FileTransfer final : public Transfer {
 public:
  FileTransfer(HttpRequest& request, std::string path, const RequestOptions& options);
  ~FileTransfer() override;

  void Poll() override;
  void Stop() override;
  bool Reading() const override { return !done_.load(std::memory_order_acquire); }

 private:
  void Read();  // the worker (the page's build: inside Poll)
  // The file into sink_, a chunk at a time; false with error_ set when it cannot be read or the sink refuses it.
  // `progress` (may be empty) hears the file's size first, then the bytes so far after each chunk; false from it
  // stops the read early (a cancel, not a failure).
  bool ReadIntoSink(const std::function<bool(std::size_t bytes, std::size_t total)>& progress);
  // Once the read is over: the saved copy goes into place, then the request succeeds or fails with error_.
  void Publish();

  std::string path_;
  BodySink sink_;  // owned by the worker until done_ is set
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  std::atomic<std::size_t> bytes_{0};
  std::atomic<std::size_t> total_{0};
  bool ok_ = false;    // written by the worker before done_
  std::string error_;  // written by the worker before done_
  std::thread worker_;
};

}  // namespace engine
