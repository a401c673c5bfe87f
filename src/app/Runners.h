#pragma once
// The two ways the game runs: in a window with sound, or headless with a null renderer.

#include "app/AppOptions.h"

namespace pawbeat::app {

// Exit codes: 0 done, 1 the game could not start, 2 no display.
int RunWindow(const AppOptions& options);
int RunHeadless(const AppOptions& options);

}  // namespace pawbeat::app
