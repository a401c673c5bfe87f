/*
 * Checks how contacts, keys and focus changes become per-frame input state, and how window and
 * drawing sizes are fitted to the game's portrait shape. Input tests follow one order: BeginFrame
 * clears the one-frame events, the calls that follow feed in new ones, and the queries then read
 * both these and what is still held. A single pointer is derived from the contacts, following the
 * first one down. The sizing tests are tables of screen or window sizes with their expected
 * results, around a reference of 720 by 1560.
 */
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowFit.h"

namespace {

using engine::Input;
using engine::Key;

TEST(InputTest, MouseClickReportsPressHoldAndReleaseOnTheirFrames) {
  Input input;
  input.BeginFrame();
  // The mouse goes through the same contact calls as fingers, under a reserved id, and so counts
  // as a touch while pressed.
  input.ContactDown(Input::kMouseContact, {10, 20});
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_TRUE(input.PointerPressedThisFrame());
  EXPECT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 20));

  input.BeginFrame();
  input.ContactMove(Input::kMouseContact, {30, 40});
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_FALSE(input.PointerPressedThisFrame());
  EXPECT_EQ(input.PointerPosition(), glm::vec2(30, 40));

  input.BeginFrame();
  input.ContactUp(Input::kMouseContact, {31, 41});
  // On the release frame the pointer is already up: the release is reported while held is false.
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_TRUE(input.PointerReleasedThisFrame());
  EXPECT_EQ(input.TouchCount(), 0);

  input.BeginFrame();
  EXPECT_FALSE(input.PointerReleasedThisFrame());
  // Hovering still moves the pointer, without a press.
  input.ContactMove(Input::kMouseContact, {5, 6});
  EXPECT_EQ(input.PointerPosition(), glm::vec2(5, 6));
  EXPECT_FALSE(input.PointerHeld());
}

// Down and up arrive before the next BeginFrame, so held is false when the game looks. Code that
// watches only the held state would miss this tap; the two edges still show it.
TEST(InputTest, TapWithinOneFrameReportsBothEdges) {
  Input input;
  input.BeginFrame();
  input.ContactDown(7, {1, 1});
  input.ContactUp(7, {1, 1});
  EXPECT_TRUE(input.PointerPressedThisFrame());
  EXPECT_TRUE(input.PointerReleasedThisFrame());
  EXPECT_FALSE(input.PointerHeld());
}

TEST(InputTest, SecondFingerCountsButNeverTakesOverThePointer) {
  Input input;
  input.BeginFrame();
  input.ContactDown(1, {100, 100});
  input.BeginFrame();
  input.ContactDown(2, {500, 500});
  EXPECT_EQ(input.TouchCount(), 2);
  // Finger 1 pressed a frame earlier, and finger 2 must not produce a press of its own.
  EXPECT_FALSE(input.PointerPressedThisFrame());
  input.ContactMove(2, {600, 600});
  EXPECT_EQ(input.PointerPosition(), glm::vec2(100, 100));

  // The primary lifts first: the press ends, and the remaining finger does not become a new press.
  input.BeginFrame();
  input.ContactUp(1, {110, 100});
  EXPECT_TRUE(input.PointerReleasedThisFrame());
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_EQ(input.TouchCount(), 1);
  input.BeginFrame();
  input.ContactMove(2, {610, 600});
  EXPECT_FALSE(input.PointerHeld());
  // The pointer stays at (110, 100), where finger 1 lifted, although finger 2 keeps moving.
  EXPECT_EQ(input.PointerPosition(), glm::vec2(110, 100));

  // Once everything lifted, the next contact is the new primary.
  input.ContactUp(2, {610, 600});
  // Finger 2 lifted in the frame before, which brings the count to zero and lets contact 3 become
  // the pointer.
  input.BeginFrame();
  input.ContactDown(3, {50, 60});
  EXPECT_TRUE(input.PointerPressedThisFrame());
  EXPECT_EQ(input.PointerPosition(), glm::vec2(50, 60));
}

TEST(InputTest, UpWithoutDownIsIgnored) {
  Input input;
  input.BeginFrame();
  input.ContactUp(Input::kMouseContact, {1, 1});
  // A stray release must not report an edge or take the touch count below zero.
  EXPECT_FALSE(input.PointerReleasedThisFrame());
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputTest, LosingFocusReleasesHeldContactsAndReportsOnce) {
  Input input;
  input.BeginFrame();
  input.ContactDown(1, {1, 1});
  input.ContactDown(2, {2, 2});
  input.BeginFrame();
  input.SetFocus(false);
  // Repeating the call in the same frame changes nothing: the loss is still reported, and it is
  // gone after the next BeginFrame.
  input.SetFocus(false);
  EXPECT_TRUE(input.FocusLostThisFrame());
  EXPECT_FALSE(input.HasFocus());
  // No ContactUp was sent; losing focus alone ends the press and drops both contacts.
  EXPECT_TRUE(input.PointerReleasedThisFrame());
  EXPECT_EQ(input.TouchCount(), 0);
  input.BeginFrame();
  EXPECT_FALSE(input.FocusLostThisFrame());
  input.SetFocus(true);
  EXPECT_TRUE(input.FocusGainedThisFrame());
  EXPECT_TRUE(input.HasFocus());
}

TEST(InputTest, KeysArePerFrame) {
  Input input;
  input.BeginFrame();
  input.KeyDown(Key::Escape);
  input.KeyDown(Key::Space);
  EXPECT_TRUE(input.KeyPressedThisFrame(Key::Escape));
  EXPECT_TRUE(input.KeyPressedThisFrame(Key::Space));
  EXPECT_FALSE(input.KeyPressedThisFrame(Key::F11));
  input.BeginFrame();
  // The press list empties at the new frame even though neither key was released.
  EXPECT_TRUE(input.KeysPressed().empty());
}

// The window takes up to 90% of the usable area. For 1920x1080 that is a height of 972 and a width
// of 972 * 720 / 1560 = 448.6, rounded to 449. For 400x2000 the width limits: 360, and so a height
// of 780.
TEST(WindowFitTest, KeepsThePortraitAspectInsideTheScreen) {
  struct Case {
    glm::ivec2 usable;
    glm::ivec2 expected;
  };
  const Case cases[] = {
      {{1920, 1080}, {449, 972}},                              // landscape monitor: height limits
      {{2560, 1400}, {582, 1260}}, {{400, 2000}, {360, 780}},  // narrow and tall: width limits
      {{100, 100}, {240, 520}},                                // tiny screen: the minimum, same aspect
      {{0, 0}, {720, 1560}},                                   // unknown screen: the reference size
  };
  for (const Case& c : cases) {
    glm::ivec2 size = engine::FitWindowToScreen(c.usable);
    EXPECT_EQ(size, c.expected) << c.usable.x << "x" << c.usable.y;
    // Whole-pixel sizes cannot hit the ratio exactly: 449 / 972 is 0.4619 against 0.4615, well
    // within the tolerance.
    EXPECT_NEAR(static_cast<double>(size.x) / size.y, 720.0 / 1560.0, 0.003);
  }
}

// For 1920x1080 the full height gives a width of 498, and the remaining 1422 pixels are split into
// 711 on either side. An odd remainder rounds down: 800 - 277 = 523 puts the origin at 261.
TEST(LetterboxTest, CentresTheLargestPortraitRectangleAndLeavesAFittedWindowWhole) {
  struct Case {
    glm::ivec2 drawable;
    engine::ScreenRect expected;
  };
  const Case cases[] = {
      {{1920, 1080}, {{711, 0}, {498, 1080}}},  // landscape fullscreen: bars left and right
      {{800, 600}, {{261, 0}, {277, 600}}},
      {{720, 1600}, {{0, 20}, {720, 1560}}},  // taller than the game: bars above and below
      {{720, 1560}, {{0, 0}, {720, 1560}}},   // the reference itself
      {{449, 972}, {{0, 0}, {449, 972}}},     // a fitted window, rounded to whole pixels: no 1-px bar
      {{0, 0}, {{0, 0}, {0, 0}}},             // a minimised window: left as it is
  };
  for (const Case& c : cases) {
    const engine::ScreenRect rect = engine::LetterboxRect(c.drawable);
    EXPECT_EQ(rect.origin, c.expected.origin) << c.drawable.x << "x" << c.drawable.y;
    EXPECT_EQ(rect.size, c.expected.size) << c.drawable.x << "x" << c.drawable.y;
  }
  const engine::ScreenRect game{{711, 0}, {498, 1080}};
  EXPECT_TRUE(game.Contains({711.0f, 0.0f}));
  EXPECT_FALSE(game.Contains({710.0f, 500.0f}));
  // The right edge is exclusive: 711 + 498 = 1209 is the first column outside, whereas the left
  // edge at 711 belongs to the rectangle.
  EXPECT_FALSE(game.Contains({1209.0f, 500.0f}));
}

TEST(ScreenTest, IgnoresEmptySizes) {
  engine::Screen::Reset();
  engine::Screen::SetSize({0, 0});
  // The zero size is dropped and the reference size from Reset stays, so code that divides by the
  // screen size does not meet a zero here.
  EXPECT_EQ(engine::Screen::Size(), glm::ivec2(720, 1560));
  engine::Screen::SetSize({360, 780});
  EXPECT_EQ(engine::Screen::Width(), 360);
  // The size is static, so it is put back for the tests that run afterwards.
  engine::Screen::Reset();
}

}  // namespace
