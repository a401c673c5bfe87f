#pragma once
// Whole-file replacement that never leaves a half-written file, even after a power cut: the new bytes are written
// to a scratch file in the same folder and flushed to the disk (fdatasync: contents and size), the scratch file
// takes the target's place in one rename, and the folder is fsync'ed so that rename is on the disk too. A reader
// sees either the old file or the new one.
//
// The scratch file is the previous version, kept as ".NAME.prev" beside the file: the next replace writes over it
// and swaps the two (renameat2 RENAME_EXCHANGE), so a save allocates and frees no inode or block, which is most of
// its cost on ext4. It is only written over once the swap that made it the previous version is known to be on the
// disk. Readers hold a shared lock on what they read; a first write, a folder that cannot swap, a reader still on
// the previous version and a second writer busy with it send a replace the plain way: a new temporary file renamed
// over the target. Replace never waits for a lock.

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
