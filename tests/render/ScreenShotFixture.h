#pragma once
// What every screenshot of the game's own screens stands on: the shared window and device, the packaged assets as
// the resource root, a save folder of the test's own, the two renderers of a window's frame, and the game booted
// as it starts on a phone. Everything it sets is put back after each test, so the pictures do not depend on the
// order the tests run in.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class RenderDevice;
class SceneRenderer;
class UiRenderer;
class Window;
}  // namespace engine

namespace rendertest {

class ScreenShotTest : public ::testing::Test {
 protected:
  ScreenShotTest();
  ~ScreenShotTest() override;
  void SetUp() override;
  void TearDown() override;

  // The game as the phone starts it: the packaged assets, the UI laid out on the window, the game told of a
  // `layout` screen (its aspect sets the cameras' fit on waking: the design size unless a test shoots on the
  // window's own), silent audio on its frame clock, the save data in data_, RandomOrder drawing from `seed`; then
  // the scene "Game" made from its template and awake, and the screens linked. nullptr, with the test failed,
  // when the template does not load. Whatever has to be in place before the game wakes (a clock, settings) goes
  // before this call.
  engine::GameObject* BootGame(int seed, glm::ivec2 layout = {720, 1560});
  // Fresh advert stand-ins and the ids they need to serve at all.
  static void UseTestAdverts();
  // Puts the shared window at the screen's corner (none of it past the screen's edge, where nothing is drawn) at
  // `size` and waits for its drawable to follow; TearDown gives it back its size. False when the display would not.
  bool ResizeWindow(glm::ivec2 size);

  // One frame as the window runs it: the step, then both renderers (the portraits of the carousel are drawn by
  // a rendered frame), then the swap.
  void Frame();
  void Frames(int count);
  // Draws a frame, saves it as `name` and gives its distinct colours.
  size_t Shot(const std::string& name);
  // Saves what has been drawn as `name` (unless empty), keeps its pixels in pixels_ (shotSize_ wide and high,
  // top row first), swaps, and gives its distinct colours.
  size_t Capture(const std::string& name);

  engine::Window* window_ = nullptr;
  engine::RenderDevice* device_ = nullptr;
  std::unique_ptr<engine::SceneRenderer> scene_;
  std::unique_ptr<engine::UiRenderer> ui_;
  std::string previousRoot_;
  std::filesystem::path data_;
  std::vector<uint8_t> pixels_;
  glm::ivec2 shotSize_{0};

 private:
  glm::ivec2 sizeBefore_{0};  // the window's size before ResizeWindow, put back in TearDown
};

}  // namespace rendertest
