#pragma once
// Whole-file replacement that never leaves a half-written file: the bytes go to a temporary file in the same
// folder and are flushed to the disk (fdatasync: contents and size) before it is renamed over the target, and the
// folder is fsync'ed so the rename survives a power cut. A reader sees either the old file or the new one.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How far a replace has reached when it returns. Either way no torn or empty file can appear, even after a
// power cut. `Whole` skips the folder sync: the rename reaches the disk with the file system's next commit (ext4:
// within seconds), and a power cut before that brings back the previous whole file. For copies of data that has
// just been made durable elsewhere; it saves one disk flush.
enum class Durability { Durable, Whole };

class AtomicFile {
 public:
  // Replaces `path` with `bytes`, creating missing parent folders. Logs one line and returns false on failure;
  // the previous file is then untouched.
  static bool Replace(const std::string& path, std::string_view bytes, Durability durability = Durability::Durable);
  // The whole file, or nullopt when it does not exist or cannot be read.
  static std::optional<std::string> Read(const std::string& path);
};

}  // namespace engine
