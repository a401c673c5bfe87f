#pragma once
// The window opens as it was left: its size, its place on the screen and whether it was fullscreen, kept in the
// preferences store. Saved when the game stops and whenever fullscreen is switched; a stored value that makes no
// sense (a hand-edited file) gives one line and the fitted default.

#include "engine/platform/Window.h"

namespace pawbeat::app {

engine::WindowOptions RememberedWindowOptions();
void RememberWindow(const engine::Window& window);

}  // namespace pawbeat::app
