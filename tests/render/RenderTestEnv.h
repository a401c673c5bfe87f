#pragma once
#include <string>

namespace engine {
class Window;
class RenderDevice;
}  // namespace engine

namespace rendertest {
// Where a test writes its pictures (the test's build folder under CTest).
std::string OutputPath(const std::string& file);
// One window (fitted to the screen) and its GL device for the whole test program: SDL's video subsystem is
// brought up once, as in the game. nullptr when no display could be opened.
engine::Window* SharedWindow();
engine::RenderDevice* SharedDevice();
}  // namespace rendertest
