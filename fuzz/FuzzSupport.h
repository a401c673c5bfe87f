#pragma once
// Shared by the fuzz targets: a scratch folder per process, a quiet log, and a check that stops the run with a
// readable reason (libFuzzer then keeps the input as a crash).

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"

namespace fuzzing {

// Bad inputs log on purpose; thousands of lines a second would only slow the run.
inline void QuietLog() { engine::Log::SetEcho(false); }

// In memory where possible, since every save is flushed.
inline std::filesystem::path ScratchPath() {
  std::error_code ec;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
  return base / ("pawbeat-fuzz-" + std::to_string(::getpid()));
}

// A folder of this process's own, emptied on first use and removed at exit.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder = [] {
    auto path = ScratchPath();
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchPath(), ignored);
    });
    return path;
  }();
  return folder;
}

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
  std::abort();
}

}  // namespace fuzzing

#define FUZZ_CHECK(condition)                                          \
  do {                                                                 \
    if (!(condition)) ::fuzzing::Fail(#condition, __FILE__, __LINE__); \
  } while (0)
