// Keys, the wheel, dropped files and game controllers through SDL's own event queue and the translation the window's
// frames use: events are pushed or made by SDL's virtual controllers, then pumped into the engine input.

#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/platform/SdlEventQueue.h"

namespace {

using engine::Input;
using engine::Key;
using engine::PadButton;
using engine::SdlEventQueue;

class SdlEventQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SdlEventQueue::Open()); }
  void TearDown() override { SdlEventQueue::Close(); }
  void Frame() {
    input.BeginFrame();
    SdlEventQueue::Pump(input);
  }
  Input input;
};

TEST_F(SdlEventQueueTest, KeysArePressedOnTheirFrameAndHeldUntilTheyComeUp) {
  const struct {
    Key key;
  } keys[] = {{Key::Left}, {Key::Right}, {Key::A}, {Key::D}, {Key::Up}, {Key::Down}, {Key::Enter}, {Key::Backspace}};
  for (const auto& k : keys) {
    SdlEventQueue::PushKey(k.key, true);
    Frame();
    EXPECT_TRUE(input.KeyPressedThisFrame(k.key));
    EXPECT_TRUE(input.KeyHeld(k.key));
    Frame();
    EXPECT_FALSE(input.KeyPressedThisFrame(k.key));
    EXPECT_TRUE(input.KeyHeld(k.key));
    SdlEventQueue::PushKey(k.key, false);
    Frame();
    EXPECT_FALSE(input.KeyHeld(k.key));
  }
  // Losing focus lets go of everything: the key's release may never come.
  SdlEventQueue::PushKey(Key::Right, true);
  Frame();
  input.SetFocus(false);
  EXPECT_FALSE(input.KeyHeld(Key::Right));
}

TEST_F(SdlEventQueueTest, WheelNotchesAddUpWithinAFrameAndStartAgainAtTheNext) {
  SdlEventQueue::PushWheel({0.0f, 1.0f});
  SdlEventQueue::PushWheel({0.0f, 0.25f});  // a touchpad's fraction
  Frame();
  EXPECT_FLOAT_EQ(input.WheelDelta().y, 1.25f);
  Frame();
  EXPECT_FLOAT_EQ(input.WheelDelta().y, 0.0f);
}

TEST_F(SdlEventQueueTest, FilesDroppedOnTheWindowArePathsOnTheirFrameOnly) {
  ASSERT_TRUE(SdlEventQueue::PushDrop("/home/cat/Music/first song.mp3"));
  ASSERT_TRUE(SdlEventQueue::PushDrop("/home/cat/Music/second.mp3"));
  Frame();
  EXPECT_EQ(input.DroppedFiles(),
            (std::vector<std::string>{"/home/cat/Music/first song.mp3", "/home/cat/Music/second.mp3"}));
  Frame();
  EXPECT_TRUE(input.DroppedFiles().empty());
}

TEST_F(SdlEventQueueTest, AControllerPluggedInMidRunSteersConfirmsAndLetsGoWhenPulledOut) {
  Frame();
  ASSERT_EQ(input.ControllerCount(), 0);
  const int pad = SdlEventQueue::AttachController();
  ASSERT_GE(pad, 0);
  Frame();
  EXPECT_EQ(input.ControllerCount(), 1);

  SdlEventQueue::SetStickX(pad, -0.5f);
  SdlEventQueue::SetButton(pad, PadButton::DpadRight, true);
  SdlEventQueue::SetButton(pad, PadButton::A, true);
  Frame();
  EXPECT_NEAR(input.StickX(), -0.5f, 1e-3f);
  EXPECT_TRUE(input.KeyHeld(Key::Right));  // the d-pad is the arrows
  EXPECT_TRUE(input.KeyPressedThisFrame(Key::PadA));

  SdlEventQueue::SetButton(pad, PadButton::A, false);
  SdlEventQueue::SetButton(pad, PadButton::B, true);
  SdlEventQueue::SetButton(pad, PadButton::Start, true);
  Frame();
  EXPECT_FALSE(input.KeyHeld(Key::PadA));
  EXPECT_TRUE(input.KeyPressedThisFrame(Key::PadB));
  EXPECT_TRUE(input.KeyPressedThisFrame(Key::PadStart));

  // Rumble reaches the controller's motors.
  const int before = SdlEventQueue::RumbleRequests();
  SdlEventQueue::Rumble(20);
  EXPECT_EQ(SdlEventQueue::RumbleRequests(), before + 1);

  // Pulled out while the d-pad and the stick were held: nothing stays held.
  SdlEventQueue::DetachController(pad);
  Frame();
  EXPECT_EQ(input.ControllerCount(), 0);
  EXPECT_FALSE(input.KeyHeld(Key::Right));
  EXPECT_FLOAT_EQ(input.StickX(), 0.0f);

  // And plugged in again.
  const int again = SdlEventQueue::AttachController();
  ASSERT_GE(again, 0);
  Frame();
  EXPECT_EQ(input.ControllerCount(), 1);
}

}  // namespace
