#pragma once
// The app's private writable folder: $XDG_DATA_HOME/pawbeat, else ~/.local/share/pawbeat; --data-dir overrides.

#include <string>

namespace engine {

class PersistentFolder {
 public:
  // Uses `folder` instead of the XDG location (the --data-dir option, tests).
  static void Override(const std::string& folder);
  // The folder, without a trailing slash; created on first use.
  static const std::string& Path();
  // The folder Path() would give, without creating it.
  static std::string Where();
  // Whether a folder was given (--data-dir, tests) instead of the XDG location.
  static bool Overridden();
  // Takes the folder for this process: an exclusive flock on the folder, held until the process ends, so two
  // instances never save over each other's progress. False when another process holds it: one log line, and
  // saving stops for this run (Saving.h); the run plays on with what it read.
  static bool Claim();
  // Forgets the folder (and lets go of a claim on it).
  static void Reset();
};

}  // namespace engine
