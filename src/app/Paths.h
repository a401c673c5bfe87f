#pragma once
// Where the game reads and writes with the given options (`pawbeat --paths`): players ask where their save is,
// tests copy the assets from there.

#include <string>

#include "app/AppOptions.h"

namespace pawbeat::app {

// The packaged-assets folder: --assets, $PAWBEAT_ASSETS, the installed share/pawbeat, else the build tree's.
std::string AssetsFolder(const AppOptions& options);

// Sets the packaged-assets root and the writable folder, both absolute, once at start: songs are read by their
// absolute paths, and the request layer refuses a relative one.
void UseFolders(const AppOptions& options);

// The log file: "pawbeat.log" in the data folder given by --data-dir, else in $XDG_STATE_HOME/pawbeat (else
// ~/.local/state/pawbeat).
std::string LogFilePath(const AppOptions& options);

// The folders and files as one JSON object; nothing is created.
std::string PathsJson(const AppOptions& options);

}  // namespace pawbeat::app
