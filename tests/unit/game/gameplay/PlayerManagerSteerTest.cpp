// Steering by drag, keys and stick, the camera rig, stars and hop heights, on a prepared run driven one step at a time.

#include <gtest/gtest.h>

#include "engine/platform/SdlEventQueue.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/GameInput.h"
#include "game/gameplay/KeySteering.h"
#include "unit/game/gameplay/RunTestSupport.h"

namespace pawbeat::testing {
namespace {

class PlayerManagerSteerTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    SetBeatMap(kSong, PlainBeats(10, 0.5f));
    autoStart = false;
    Ctrl()->GameReady(kSong, 1, {}, false);
    ASSERT_NE(Ball()->player, nullptr);
  }
  float BallX() { return Ball()->player->playerTrans->LocalPosition().x; }
};

TEST_F(PlayerManagerSteerTest, TheBallFollowsTheFingersTravelAndStopsAtTheEdge) {
  enum Action { Down, Move, SecondDown, SecondUp, Up };
  // Sensitivity 3: 240 pixels of drag are one unit, whatever the screen.
  const struct {
    Action action;
    float pointerX;
    float ballX;
  } steps[] = {
      {Down, 300, 0.0f},  // a new touch anchors where the ball is
      {Move, 540, 1.0f},
      {Move, 360, 0.25f},
      {SecondDown, 600, 0.25f},  // two fingers: no movement
      {Move, 700, 0.25f},
      {SecondUp, 700, 1.2f},  // one again: 400 pixels from the anchor, held at the edge and
                              // anchored there
      {Move, 460, 0.2f},      // so dragging back moves it at once
      {Up, 460, 0.2f},
      {Down, 100, 0.2f},
      {Move, 160, 0.45f},
  };
  engine::Input& input = GameInput::Main();
  for (const auto& s : steps) {
    input.BeginFrame();
    switch (s.action) {
      case Down:
        input.ContactDown(1, {s.pointerX, 500});
        break;
      case Move:
        input.ContactMove(1, {s.pointerX, 500});
        break;
      case SecondDown:
        input.ContactDown(2, {s.pointerX, 500});
        break;
      case SecondUp:
        input.ContactUp(2, {s.pointerX, 500});
        break;
      case Up:
        input.ContactUp(1, {s.pointerX, 500});
        break;
    }
    engine::Time::Advance(kFrame);
    Ball()->OnUpdate();
    EXPECT_NEAR(BallX(), s.ballX, 1e-4f) << "pointer " << s.pointerX;
  }
}

TEST_F(PlayerManagerSteerTest, AFingerPutDownDuringAPauseAnchorsAfreshOnResume) {
  engine::Input& input = GameInput::Main();
  auto step = [&] {
    engine::Time::Advance(kFrame);
    Ball()->OnUpdate();
  };
  input.BeginFrame();
  input.ContactDown(1, {300, 500});
  step();
  input.BeginFrame();
  input.ContactMove(1, {420, 500});
  step();
  EXPECT_NEAR(BallX(), 0.5f, 1e-4f);
  // Lifted and put down elsewhere while nothing steers.
  input.BeginFrame();
  input.ContactUp(1, {420, 500});
  input.BeginFrame();
  input.ContactDown(1, {900, 500});
  input.BeginFrame();
  Ctrl()->curState = GameState::GameResume;
  Ball()->GameResume();
  step();
  EXPECT_NEAR(BallX(), 0.5f, 1e-4f);
  input.ContactMove(1, {840, 500});
  step();
  EXPECT_NEAR(BallX(), 0.25f, 1e-4f);
}

TEST_F(PlayerManagerSteerTest, AHeldKeyMovesTheBallFasterTheLongerItIsHeldAndLettingGoStopsIt) {
  engine::Input& input = GameInput::Main();
  auto frame = [&] {
    input.BeginFrame();
    engine::Time::Advance(kFrame);
    Ball()->OnUpdate();
  };
  input.KeyDown(engine::Key::Right);
  frame();
  const float firstStep = BallX();
  EXPECT_GT(firstStep, 0.0f);  // at once, no dead time
  for (int i = 1; i < 5; ++i) frame();
  const float afterFive = BallX();
  EXPECT_NEAR(afterFive, KeySteering::HeldDistance(5 * kFrame), 1e-4f);
  EXPECT_GT(afterFive, 5 * firstStep);  // it gathers speed
  input.KeyUp(engine::Key::Right);
  frame();
  EXPECT_FLOAT_EQ(BallX(), afterFive);
  // A held until the bound, and no further.
  input.KeyDown(engine::Key::A);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_FLOAT_EQ(BallX(), -PlayerManager::MaxValue);
  input.KeyUp(engine::Key::A);
}

TEST_F(PlayerManagerSteerTest, KeysDuringADragNeverMakeTheBallJump) {
  engine::Input& input = GameInput::Main();
  auto frame = [&] {
    engine::Time::Advance(kFrame);
    Ball()->OnUpdate();
  };
  input.BeginFrame();
  input.ContactDown(1, {300, 500});
  frame();
  input.BeginFrame();
  input.ContactMove(1, {360, 500});  // 60 pixels: 0.25
  frame();
  EXPECT_NEAR(BallX(), 0.25f, 1e-4f);
  input.BeginFrame();
  input.KeyDown(engine::Key::D);
  frame();
  const float keyed = BallX();
  EXPECT_GT(keyed, 0.25f);
  // The finger holds still: the ball stays where the key left it, then follows the finger from there.
  input.BeginFrame();
  input.KeyUp(engine::Key::D);
  frame();
  EXPECT_NEAR(BallX(), keyed, 1e-4f);
  input.BeginFrame();
  input.ContactMove(1, {300, 500});
  frame();
  EXPECT_NEAR(BallX(), keyed - 0.25f, 1e-4f);
  input.ContactUp(1, {300, 500});
}

TEST_F(PlayerManagerSteerTest, TheStickPutsTheBallAtItsPositionWithinTheClamp) {
  engine::Input& input = GameInput::Main();
  input.SetControllerCount(1);
  auto settle = [&](float stick) {
    input.SetStickX(stick);
    for (int i = 0; i < 30; ++i) {
      input.BeginFrame();
      engine::Time::Advance(kFrame);
      Ball()->OnUpdate();
    }
    return BallX();
  };
  const float bound = PlayerManager::MaxValue;
  const struct {
    float stick, ballX;
  } cases[] = {{1.0f, bound},
               {-1.0f, -bound},
               {0.1f, 0.0f},  // inside the dead zone: the centre
               {0.6f, KeySteering::StickPosition(0.6f) * bound},
               {-0.6f, -KeySteering::StickPosition(0.6f) * bound}};
  for (const auto& c : cases) EXPECT_NEAR(settle(c.stick), c.ballX, 1e-4f) << c.stick;
  // Full tilt at once closes on the far side over a few frames, never in one.
  const float before = BallX();
  input.SetStickX(1.0f);
  input.BeginFrame();
  engine::Time::Advance(kFrame);
  Ball()->OnUpdate();
  EXPECT_NEAR(BallX(), before + KeySteering::kStickSpeed * kFrame, 1e-4f);
  input.SetControllerCount(0);
}

// Through SDL's own queue: a controller plugged in mid-run steers at once, and pulled out leaves the ball be.
TEST_F(PlayerManagerSteerTest, AControllerPluggedInAndPulledOutMidRunSteersThenLetsGo) {
  ASSERT_TRUE(engine::SdlEventQueue::Open());
  engine::Input& input = GameInput::Main();
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      input.BeginFrame();
      engine::SdlEventQueue::Pump(input);
      engine::Time::Advance(kFrame);
      Ball()->OnUpdate();
    }
  };
  frames(5);
  const int pad = engine::SdlEventQueue::AttachController();
  ASSERT_GE(pad, 0);
  engine::SdlEventQueue::SetStickX(pad, 1.0f);
  frames(30);
  EXPECT_EQ(input.ControllerCount(), 1);
  EXPECT_NEAR(BallX(), PlayerManager::MaxValue, 1e-4f);  // full tilt: the bound, no further
  engine::SdlEventQueue::SetStickX(pad, -0.6f);
  frames(30);
  EXPECT_NEAR(BallX(), -KeySteering::StickPosition(0.6f) * PlayerManager::MaxValue, 1e-3f);
  engine::SdlEventQueue::DetachController(pad);
  frames(30);
  EXPECT_EQ(input.ControllerCount(), 0);
  EXPECT_NEAR(BallX(), -KeySteering::StickPosition(0.6f) * PlayerManager::MaxValue, 1e-3f);
  engine::SdlEventQueue::Close();
}

TEST_F(PlayerManagerSteerTest, TheCameraCoversFivePercentOfTheWayPerFrameAtThirtyFramesASecond) {
  Ball()->player->playerTrans->SetLocalPosition({1.0f, 0.0f, 0.0f});
  Ball()->playerParentTrans->SetPosition({0.0f, 0.0f, 7.0f});
  Ball()->cameraTrans->SetPosition({0.0f, 1.0f, 0.0f});
  Ball()->cameraSpeed = 6.0f;
  engine::Time::Advance(1.0f / 30.0f);
  Ball()->CameraMove();
  const glm::vec3 rig = Ball()->cameraTrans->Position();
  EXPECT_NEAR(rig.x, 0.05f, 1e-5f);
  EXPECT_NEAR(rig.y, 0.8f, 1e-5f);
  EXPECT_FLOAT_EQ(rig.z, 7.0f);
  // A dead ball is not followed.
  Ball()->IsDied = true;
  Ball()->CameraMove();
  EXPECT_NEAR(Ball()->cameraTrans->Position().x, 0.05f, 1e-5f);
}

TEST_F(PlayerManagerSteerTest, StarsAtThirtyAndSixtyPercentOfTheSong) {
  Ball()->curMP3Length = 10.0f;
  Ctrl()->curState = GameState::GameRunning;
  const struct {
    float playingTime;
    int stars;
  } cases[] = {{0.0f, 0}, {2.99f, 0}, {3.0f, 1}, {5.99f, 1}, {6.0f, 2}, {9.9f, 2}};
  for (const auto& c : cases) {
    Ball()->PlayingTime = c.playingTime;
    Ball()->UpdateProgress();
    EXPECT_EQ(Ball()->StarCount, c.stars) << c.playingTime;
  }
  // Not counted while paused.
  Ctrl()->curState = GameState::GamePause;
  Ball()->PlayingTime = 0.0f;
  Ball()->UpdateProgress();
  EXPECT_EQ(Ball()->StarCount, 2);
}

TEST(HopHeightTest, FiveTSquaredHeldBetweenHalfAndOneAndAHalf) {
  const struct {
    float t, height;
  } cases[] = {{0.0f, 0.5f}, {0.2f, 0.5f}, {0.4f, 0.8f}, {0.5f, 1.25f}, {0.6f, 1.5f}, {2.0f, 1.5f}};
  for (const auto& c : cases) EXPECT_NEAR(PlayerManager::HopHeight(c.t), c.height, 1e-5f) << c.t;
}

}  // namespace
}  // namespace pawbeat::testing
