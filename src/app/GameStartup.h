#pragma once
// What the window and the headless runner share before the first frame: folders, settings, component types,
// the scene and its registry.

#include "app/AppOptions.h"

namespace pawbeat::app {

// Returns false (after one clear log line) when the packaged assets cannot be used.
bool StartGame(const AppOptions& options, int screenWidth, int screenHeight);

// Releases the game before the process ends: managers hold scene objects, and the exit's static destruction would
// reach them only after the scene is gone.
void StopGame();

}  // namespace pawbeat::app
