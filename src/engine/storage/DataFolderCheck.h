#pragma once
// Whether the data folder takes files, asked once at start-up. When it does not, the player is told once (one
// log line here; saving stops with a notice the game shows as a tip, Saving.h) and the error lines later writes
// (reports, caches) would add about the folder are muted: the same news 99 times a song helps nobody.

#include <string>

namespace engine {

class DataFolderCheck {
 public:
  // Creates the folder and writes and removes a scratch file in it; the answer is kept until Reset.
  static bool Writable();
  // Why the folder takes no files; empty when it does or was not checked.
  static const std::string& Problem();
  // The player's words for Problem(); empty when there is none.
  static std::string PlayerText();
  static void Reset();
};

}  // namespace engine
