#pragma once
// Whether this run may write the player's files (the progress records and the preferences store). A run that
// could not read a file it would overwrite, or whose data folder another instance holds, plays on without saving:
// its saves would overwrite what it could not read or what the other instance saved. Reports and caches are not
// the player's progress and are written either way.

#include <string>

namespace engine {

class Saving {
 public:
  static bool Allowed();
  // Stops saving for the rest of the run. The first reason is kept: it is the notice the player is shown.
  static void Stop(const std::string& notice);
  // The notice for the player; empty while saving is allowed.
  static const std::string& Notice();
  // Saving allowed again (tests, a new game in the same process).
  static void Reset();
};

}  // namespace engine
