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
  static void Reset();
};

}  // namespace engine
