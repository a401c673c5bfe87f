#pragma once
// Whole-file replacement that never leaves a half-written file: the bytes go to a temporary file in the same
// folder, are flushed and fsync'ed, renamed over the target, and the folder is fsync'ed so the rename survives a
// power cut. A reader sees either the old file or the new one.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
 public:
  // Replaces `path` with `bytes`, creating missing parent folders. Logs one line and returns false on failure;
  // the previous file is then untouched.
  static bool Replace(const std::string& path, std::string_view bytes);
  // The whole file, or nullopt when it does not exist or cannot be read.
  static std::optional<std::string> Read(const std::string& path);
};

}  // namespace engine
