// The desktop window on a real (virtual) display, and the translation of SDL events into game input.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/Window.h"
#include "render/RenderTestEnv.h"

namespace {

using engine::Input;

// The checks tie the window to the game's 720 by 1560 portrait shape, for example 480 by 1040,
// with a tolerance of 0.01 because whole pixels can't hit the ratio exactly.
TEST(WindowTest, OpensAPortraitGlCoreWindow) {
  engine::Window* window = rendertest::SharedWindow();
  // The assert ends the test here, since everything below dereferences the window.
  ASSERT_NE(window, nullptr);
  const glm::ivec2 size = window->Size();
  EXPECT_GT(size.y, size.x);
  // Without the cast this would be an integer division, which gives 0 for a portrait size.
  EXPECT_NEAR(static_cast<double>(size.x) / size.y, 720.0 / 1560.0, 0.01);
  // Size() counts window units and DrawableSize() counts pixels, so on a high-DPI screen the
  // second may be larger.
  EXPECT_GE(window->DrawableSize().x, size.x);
  // epoxy packs the version as ten times the major number plus the minor one, so 33 means OpenGL
  // 3.3.
  EXPECT_GE(epoxy_gl_version(), 33);
  EXPECT_FALSE(epoxy_is_desktop_gl() == 0);
  EXPECT_FALSE(window->IsFullscreen());
  Input input;
  window->PollEvents(input);
  EXPECT_FALSE(window->CloseRequested());
}

// Fullscreen is asked for and the frame is drawn at the size the window reports, as the window runner does: the
// middle of that size is on the surface (without a window manager X11 grants no fullscreen, and SDL's own figure
// was the display's, far outside the window). Back windowed, the reported size is the window's again.
TEST(WindowTest, AFullscreenFrameFillsTheSurfaceItIsDrawnInto) {
  engine::Window* window = rendertest::SharedWindow();
  ASSERT_NE(window, nullptr);
  const glm::ivec2 windowed = window->DrawableSize();
  Input input;
  window->SetFullscreen(true);
  // A fullscreen change is settled through events, so the loop pumps them for at least 200 ms. It
  // has no early exit because the size to expect isn't known beforehand.
  for (int i = 0; i < 20; ++i) {
    window->PollEvents(input);
    SDL_Delay(10);
  }
  // Read only after the loop, as the size may change while events are handled.
  const glm::ivec2 size = window->DrawableSize();
  glViewport(0, 0, size.x, size.y);
  // glClear ignores the viewport but obeys the scissor box, so a box left enabled by earlier
  // drawing could keep the red from the middle.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  // Zeroed so that a read which writes nothing fails the red check instead of passing on leftover
  // memory.
  uint8_t middle[4] = {0, 0, 0, 0};
  // The pixel is read before SwapBuffers, because the back buffer's contents are undefined after a
  // swap.
  glReadPixels(size.x / 2, size.y / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle);
  EXPECT_EQ(middle[0], 255) << "the middle of " << size.x << "x" << size.y << " is not on the surface";
  EXPECT_EQ(middle[1], 0);
  window->SwapBuffers();
  window->SetFullscreen(false);
  // Here the target size is known, so the wait stops as soon as it is reached, or after 50 rounds
  // of 10 ms.
  for (int i = 0; i < 50 && window->DrawableSize() != windowed; ++i) {
    window->PollEvents(input);
    SDL_Delay(10);
  }
  EXPECT_EQ(window->DrawableSize(), windowed);
  EXPECT_FALSE(window->IsFullscreen());
}

TEST(SdlEventsTest, MouseBecomesBottomLeftPixelsAndTouchMouseIsIgnored) {
  Input input;
  engine::SdlPixelView view{{360, 780}, {720, 1560}};  // a 2x high-DPI screen
  // Zeroing the event leaves `which` at 0, an ordinary mouse and not SDL_TOUCH_MOUSEID.
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 80;
  engine::TranslateSdlEvent(down, view, input);
  EXPECT_TRUE(input.PointerPressedThisFrame());
  // Both axes double to 200 and 160, then y is flipped from the top edge to the bottom one: 1560 -
  // 160 = 1400.
  EXPECT_EQ(input.PointerPosition(), glm::vec2(200, 1560 - 160));

  // The first press would still be held otherwise, and the check below could not show that the
  // next event was ignored.
  input.Reset();
  SDL_Event synthetic = down;
  // SDL marks mouse events it makes from touches with this id. The finger arrives as its own
  // event, so accepting both would count one touch twice.
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  engine::TranslateSdlEvent(synthetic, view, input);
  EXPECT_FALSE(input.PointerHeld());

  SDL_Event right = down;
  right.button.button = SDL_BUTTON_RIGHT;
  engine::TranslateSdlEvent(right, view, input);
  EXPECT_FALSE(input.PointerHeld());
}

TEST(SdlEventsTest, ALetterboxedWindowGivesGamePixelsAndDropsPressesOnTheBars) {
  // A 720:1560 game in 1080 rows is about 498 wide, which leaves bars of about 711 on each side.
  engine::SdlPixelView view{{1920, 1080}, {1920, 1080}, engine::LetterboxRect({1920, 1080})};  // game at x 711
  struct Case {
    int x, y;
    bool reaches;
    glm::vec2 at;
  };
  // 960 - 711 = 249 gives the first x. Column 711 is the first one inside the game, and window row
  // 1079 flips to 1. 300 and 1500 fall on the left and right bars.
  const Case cases[] = {
      {960, 540, true, {249, 540}}, {711, 1079, true, {0, 1}}, {300, 540, false, {}}, {1500, 540, false, {}}};
  for (const Case& c : cases) {
    Input input;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = c.x;
    down.button.y = c.y;
    engine::TranslateSdlEvent(down, view, input);
    EXPECT_EQ(input.PointerHeld(), c.reaches) << c.x;
    if (c.reaches) {
      EXPECT_EQ(input.PointerPosition(), c.at) << c.x;
    }
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    // SDL gives finger positions as fractions of the window, so 960 becomes 0.5.
    finger.tfinger.x = c.x / 1920.0f;
    finger.tfinger.y = c.y / 1080.0f;
    // A separate Input, so the mouse press above can't satisfy the finger check.
    Input touch;
    engine::TranslateSdlEvent(finger, view, touch);
    EXPECT_EQ(touch.PointerHeld(), c.reaches) << "finger " << c.x;
  }
}

TEST(SdlEventsTest, FingersCountEachAndKeysAndFocusArrive) {
  Input input;
  engine::SdlPixelView view{{720, 1560}, {720, 1560}};
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 11;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  engine::TranslateSdlEvent(finger, view, input);
  // Same place, new id: fingers are told apart by id, not by position.
  finger.tfinger.fingerId = 12;
  engine::TranslateSdlEvent(finger, view, input);
  EXPECT_EQ(input.TouchCount(), 2);
  // 0.25 from the top is 390 pixels, so y from the bottom is 1560 - 390 = 1170.
  EXPECT_EQ(input.PointerPosition(), glm::vec2(360, 1170));

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  EXPECT_EQ(engine::TranslateSdlEvent(key, view, input), engine::SdlEventResult::ToggleFullscreen);
  key.key.keysym.sym = SDLK_ESCAPE;
  engine::TranslateSdlEvent(key, view, input);
  // The space key is marked as an auto-repeat, and its absence from the list below shows that
  // repeats are not recorded as presses.
  key.key.repeat = 1;
  key.key.keysym.sym = SDLK_SPACE;
  engine::TranslateSdlEvent(key, view, input);
  // F11 is recorded as a key as well as returning ToggleFullscreen, and presses keep their order
  // of arrival.
  EXPECT_EQ(input.KeysPressed(), (std::vector<engine::Key>{engine::Key::F11, engine::Key::Escape}));

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  engine::TranslateSdlEvent(focus, view, input);
  EXPECT_TRUE(input.FocusLostThisFrame());
  // Losing focus drops both fingers although no finger-up event was sent.
  EXPECT_EQ(input.TouchCount(), 0);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(engine::TranslateSdlEvent(quit, view, input), engine::SdlEventResult::Quit);
}

}  // namespace

namespace {

// Runs only in its own CTest entry, which clears DISPLAY.
TEST(NoDisplayTest, GivesNoWindowAndOneClearLine) {
  const char* display = std::getenv("DISPLAY");
  // An empty DISPLAY counts as no display, the same as an unset one.
  if (display != nullptr && display[0] != '\0') GTEST_SKIP() << "a display is present";
  engine::LogCapture log;
  auto window = engine::CreateDesktopWindow();
  EXPECT_EQ(window, nullptr);
  // An assert, because the next line indexes the first error.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Window: no display available"), std::string::npos) << log.Errors()[0];
}

}  // namespace
