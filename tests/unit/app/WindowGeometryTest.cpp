// The window opens as it was left: size, place and fullscreen from the preferences, and nonsense from a
// hand-edited file gives one line and the fitted default.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <glm/vec2.hpp>

#include "app/WindowGeometry.h"
#include "engine/base/Log.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
#include "support/TestTempFolder.h"

namespace pawbeat::app {
namespace {

// A window that only reports what it was given.
class FakeWindow final : public engine::Window {
 public:
  void PollEvents(engine::Input&) override {}
  bool CloseRequested() const override { return false; }
  void SwapBuffers() override {}
  // All the size getters share one field, as do both position getters, so this fake can't show
  // which of them RememberWindow reads.
  glm::ivec2 Size() const override { return size; }
  glm::ivec2 DrawableSize() const override { return size; }
  // Only the flag changes. Size and position keep their windowed values, as if the real ones were
  // remembered apart.
  void SetFullscreen(bool f) override { fullscreen = f; }
  bool IsFullscreen() const override { return fullscreen; }
  glm::ivec2 Position() const override { return position; }
  glm::ivec2 WindowedSize() const override { return size; }
  glm::ivec2 WindowedPosition() const override { return position; }
  // Not zero, so a value that came back from the preferences can't be mistaken for the default of
  // 0 by 0.
  glm::ivec2 size{480, 1040};
  glm::ivec2 position{100, 60};
  bool fullscreen = false;
};

class WindowGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = pawbeat::testsupport::TestTempPath("window");
    // Each test of this fixture uses the same folder, so whatever an earlier one left is cleared
    // first.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // The folder is redirected before the preferences are reset, so that they are next read from
    // the empty folder.
    engine::PersistentFolder::Override(folder_.string());
    engine::Preferences::Reset();
  }
  void TearDown() override {
    // The reverse of SetUp: the preferences are dropped while the folder is still redirected, and
    // the files go last.
    engine::Preferences::Reset();
    engine::PersistentFolder::Reset();
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(WindowGeometryTest, TheWindowOpensAsItWasLeftAcrossAStart) {
  const engine::WindowOptions first = RememberedWindowOptions();
  EXPECT_EQ(first.size, glm::ivec2(0, 0));  // nothing remembered: fit the screen, centred
  EXPECT_FALSE(first.hasPosition);
  EXPECT_FALSE(first.fullscreen);

  FakeWindow window;
  window.fullscreen = true;
  RememberWindow(window);
  engine::Preferences::Reset();  // as a new start reads the file again
  // With the values in memory dropped, these can only have come through the file.
  const engine::WindowOptions next = RememberedWindowOptions();
  EXPECT_EQ(next.size, glm::ivec2(480, 1040));
  EXPECT_TRUE(next.hasPosition);
  EXPECT_EQ(next.position, glm::ivec2(100, 60));
  EXPECT_TRUE(next.fullscreen);
}

TEST_F(WindowGeometryTest, ARememberedSizeThatMakesNoSenseIsOneLineAndTheFittedDefault) {
  engine::LogCapture log;
  // Both sizes are out of range, and the x place is text while y is valid.
  engine::Preferences::SetInt("windowWidth", 5);
  engine::Preferences::SetInt("windowHeight", 900000);
  engine::Preferences::SetString("windowX", "left");
  engine::Preferences::SetInt("windowY", 10);
  const engine::WindowOptions options = RememberedWindowOptions();
  EXPECT_EQ(options.size, glm::ivec2(0, 0));
  // A usable y alone is not enough: one bad coordinate discards the whole position.
  EXPECT_FALSE(options.hasPosition);
  int errors = 0;
  for (const engine::LogLine& line : log.Lines()) errors += line.level == engine::LogLevel::Error ? 1 : 0;
  // One error for the size, though both its numbers are bad, and one for the position.
  EXPECT_EQ(errors, 2);
}

}  // namespace
}  // namespace pawbeat::app
