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
//
// Only regular files are ever renamed over. A symbolic link is written through: its final target is replaced as
// above and the link stays, so a record the player linked to another disk is neither split in two nor cut loose.
// A link to nothing is refused. A character device or a pipe (`--report /dev/null`, `/dev/stdout`) is written
// plainly, never replaced; a pipe nobody reads, a block device, a socket or a folder is refused with one line.
// Every file Replace makes is private to its owner (mode 0600), whatever the umask or the previous version's mode.

#include <cstdint>
#include <functional>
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
  // The same, telling why there is nothing: `error` is 0 after a read, ENOENT when there is no such
  // file, and any other errno when the file is there but cannot be read (EACCES, EMFILE, EIO...).
  static std::optional<std::string> Read(const std::string& path, int& error);
  // Replaces this process completed: each flushed a file and its folder to the disk.
  static uint64_t DurableWrites();
  // Called with the path after every completed replace, on the thread that wrote (a store that mirrors the disk
  // elsewhere syncs from here; tests watch the order). An empty handler removes it.
  static void OnDurableWrite(std::function<void(const std::string&)> handler);
};

}  // namespace engine
