// Entry of the window and rendering tests: takes --out-dir for the pictures the tests write.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "render/RenderTestEnv.h"

namespace {
// Returns a reference so main can replace the default, the current directory, before any test asks
// for a path.
std::string& OutDir() {
  static std::string dir = ".";
  return dir;
}

struct Shared {
  // Records the attempt, not its success: after a failed window creation later calls return null
  // at once instead of trying again.
  bool tried = false;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::RenderDevice> device;
};
Shared& TheShared() {
  static Shared shared;
  return shared;
}

// Closes the device before the window that owns its context.
class SharedWindowEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    TheShared().device.reset();
    TheShared().window.reset();
  }
};
}  // namespace

namespace rendertest {
std::string OutputPath(const std::string& file) { return OutDir() + "/" + file; }

size_t DistinctColours(const uint8_t* pixels, size_t pixelCount, int bytesPerPixel) {
  std::set<uint32_t> colours;
  for (size_t i = 0; i < pixelCount; ++i) {
    const uint8_t* p = pixels + i * bytesPerPixel;
    // Packs red, green and blue into one integer key, so (255, 128, 0) becomes 0xFF8000. A fourth
    // byte is skipped over, and pixels differing only in alpha count as one colour.
    colours.insert(static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
  }
  return colours.size();
}

engine::Window* SharedWindow() {
  Shared& shared = TheShared();
  if (!shared.tried) {
    shared.tried = true;
    shared.window = engine::CreateDesktopWindow();
    if (shared.window) shared.device = engine::CreateGlDevice();
  }
  return shared.window.get();
}

engine::RenderDevice* SharedDevice() {
  // Called for its side effect: it creates the pair on first use, so tests may ask for either one
  // first.
  SharedWindow();
  return TheShared().device.get();
}
}  // namespace rendertest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new SharedWindowEnvironment);
  // Stopping one short of the end guarantees a value after the option; a trailing --out-dir is
  // ignored, and the last of several wins.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--out-dir") == 0) OutDir() = argv[i + 1];
  }
  return RUN_ALL_TESTS();
}
