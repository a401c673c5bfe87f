#pragma once
// Internal to the net module: where a response body goes. In memory, or into a temporary file beside the target
// that Commit() flushes and renames over the target; Discard() (or destruction without Commit) removes it, so a
// cancelled or failed transfer leaves nothing behind.

#include <cstddef>
#include <cstdio>
#include <string>

namespace engine {

class BodySink {
 public:
  // `targetFile` empty: keep the body in memory.
  BodySink(std::string targetFile, std::size_t maxBytes);
  ~BodySink();
  BodySink(const BodySink&) = delete;
  BodySink& operator=(const BodySink&) = delete;

  // Appends bytes; false (with Error()) when the limit is passed or the file cannot be written.
  bool Write(const char* data, std::size_t size);
  // A hint of the final size, to reserve memory.
  void Expect(std::size_t size);
  // Makes the body final: the target file now holds it. False (with Error()) when that fails.
  bool Commit();
  void Discard();

  std::size_t Size() const { return size_; }
  std::string TakeBody() { return std::move(memory_); }
  const std::string& Error() const { return error_; }

 private:
  bool OpenTemporary();

  std::string target_;
  std::string temporary_;
  std::size_t maxBytes_;
  std::size_t size_ = 0;
  std::string memory_;
  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace engine
