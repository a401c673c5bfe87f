/*
 * Checks the engine clock, which keeps scaled game time beside unscaled real time. The tests feed
 * frame lengths in seconds through Advance, then read back the totals, the last frame's step and
 * the frame count. That state is static and outlives a test, so the fixture resets it before and
 * after each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }
};

TEST_F(TimeTest, StartsAtZeroAndAccumulatesFrames) {
  EXPECT_EQ(Time::GameTime(), 0.0);
  EXPECT_EQ(Time::RealTime(), 0.0);
  EXPECT_EQ(Time::FrameCount(), 0);
  // Sixty sums of an inexact 1/60 need a tolerance, not equality.
  for (int i = 0; i < 60; ++i) Time::Advance(1.0 / 60.0);
  EXPECT_NEAR(Time::GameTime(), 1.0, 1e-12);
  EXPECT_NEAR(Time::RealTime(), 1.0, 1e-12);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60.0f);
  EXPECT_EQ(Time::FrameCount(), 60);
}

TEST_F(TimeTest, TimeScaleSlowsOnlyTheGameClock) {
  Time::Advance(1.0);
  Time::SetTimeScale(0.5f);
  Time::Advance(1.0);
  // The second frame counts half for the game: 1.0 + 1.0 * 0.5 = 1.5.
  EXPECT_DOUBLE_EQ(Time::GameTime(), 1.5);
  EXPECT_DOUBLE_EQ(Time::RealTime(), 2.0);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f);

  Time::SetTimeScale(0.0f);  // frozen game, real time goes on
  Time::Advance(0.25);
  EXPECT_DOUBLE_EQ(Time::GameTime(), 1.5);
  EXPECT_DOUBLE_EQ(Time::RealTime(), 2.25);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
}

TEST_F(TimeTest, BadInputIsRefusedWithOneLineAndClocksNeverRunBackwards) {
  LogCapture capture;
  Log::SetEcho(false);
  Time::Advance(1.0);
  Time::Advance(-0.5);
  Time::Advance(std::numeric_limits<double>::quiet_NaN());
  EXPECT_DOUBLE_EQ(Time::GameTime(), 1.0);
  EXPECT_DOUBLE_EQ(Time::RealTime(), 1.0);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  // Refused frames still count and leave a zero step; only the totals stand still.
  EXPECT_EQ(Time::FrameCount(), 3);

  Time::SetTimeScale(-1.0f);
  Time::SetTimeScale(std::numeric_limits<float>::infinity());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  // Two refused advances and two refused scales, one line each.
  EXPECT_EQ(capture.Errors().size(), 4u);
  Log::SetEcho(true);
}

TEST_F(TimeTest, ResetReturnsToTheStart) {
  Time::SetTimeScale(2.0f);
  Time::Advance(3.0);
  Time::Reset();
  EXPECT_EQ(Time::GameTime(), 0.0);
  EXPECT_EQ(Time::RealTime(), 0.0);
  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
}

}  // namespace
}  // namespace engine
