#pragma once
// The way the player's files reach the disk. A save hands over the newest text of a file; the writer replaces the
// file with it (AtomicFile: scratch file, flush, rename, folder flush) in the order the files were handed over, and
// a later text of a file still queued takes the queued text's place, so a burst of saves costs one write.
//
// Started (the game does), one thread writes, so no frame waits on a disk flush, and it leaves at least the spacing
// between two writes (a second during a run). Barriers write everything at once: Flush waits for it (exit),
// FlushSoon does not (run end, pause, focus loss). Not started (tests, tools), Submit writes before it returns.
// On the headless virtual clock the frames' time paces the writes instead, on the caller's thread, so a run
// replays with the same writes every time.
//
// A text the file already holds costs no write. A write that fails has logged its line (AtomicFile, WriteFaults)
// and the text is kept: tried again with the next save or barrier, and seen by Read, so nothing the game saved is
// lost while the process lives.

#include <optional>
#include <string>

namespace engine {

class DurableWriter {
 public:
  // Starts the writer thread (a second call does nothing; nothing on the manual clock).
  static void Start();
  // Writes what is queued, waiting for it, and ends the thread; Submit writes at once again.
  static void Stop();
  static void Submit(const std::string& path, std::string bytes);
  // Returns once every text handed over before the call was written, or failed and is kept; true when every text
  // is on the disk.
  static bool Flush();
  // The same barrier without waiting for it: the queue is written now, past the spacing.
  static void FlushSoon();
  // The least time the thread leaves between two writes; 0 writes as soon as a text is handed over.
  static void SetSpacing(double seconds);
  // No thread: the spacing runs on the time Advance adds, and each Submit or Advance writes what is due.
  static void UseManualClock();
  static void Advance(double seconds);
  // The newest text handed over for `path` that the disk may not hold yet, else the file (AtomicFile::Read).
  static std::optional<std::string> Read(const std::string& path, int& error);
  // Whether a text for `path` waits to be written (queued, being written, or kept after a failure).
  static bool Pending(const std::string& path);
  // Stops the thread or the manual clock (writing what is queued), then forgets kept texts, the spacing and the
  // manual clock: a new game in the same process (tests) must not write a former game's texts into its folder.
  static void Reset();
};

}  // namespace engine
