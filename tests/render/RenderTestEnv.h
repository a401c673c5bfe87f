#pragma once
#include <cstddef>
#include <cstdint>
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
// How many distinct RGB colours `pixelCount` pixels of `bytesPerPixel` bytes (3 or 4) hold: a picture with real
// content has hundreds.
size_t DistinctColours(const uint8_t* pixels, size_t pixelCount, int bytesPerPixel = 4);
}  // namespace rendertest
