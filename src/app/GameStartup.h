#pragma once
// What the window and the headless runner share before the first frame: folders, settings, component types,
// the scene and its registry.

#include "app/AppOptions.h"

namespace pawbeat::app {

// Returns false (after one clear log line) when the packaged assets cannot be used.
bool StartGame(const AppOptions& options, int screenWidth, int screenHeight);

}  // namespace pawbeat::app
