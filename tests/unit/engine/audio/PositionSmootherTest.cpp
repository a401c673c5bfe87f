#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/audio/PositionSmoother.h"

namespace {

struct SmootherRun {
  double rmsMs = 0.0;
  double maxMs = 0.0;
  double maxStepDeviationMs = 0.0;
  bool monotonic = true;
};

// A device that reports its position once per mixer period (a stepped staircase), polled once per frame.
SmootherRun RunStepped(double pitch, double framePeriod, double mixPeriod, double seconds) {
  engine::PositionSmoother smoother;
  smoother.Reset(0.0, 0.0);
  SmootherRun run;
  double sumSquares = 0.0;
  double last = 0.0;
  int count = 0;
  for (double now = framePeriod; now < seconds; now += framePeriod) {
    const double reported = std::floor(now / mixPeriod) * mixPeriod * pitch;
    const double value = smoother.Update(now, reported, pitch);
    if (value < last) run.monotonic = false;
    // Judged after the first second, once it has settled on the device's clock.
    if (now > 1.0) {
      const double errorMs = (value - now * pitch) * 1000.0;
      sumSquares += errorMs * errorMs;
      run.maxMs = std::max(run.maxMs, std::abs(errorMs));
      run.maxStepDeviationMs =
          std::max(run.maxStepDeviationMs, std::abs((value - last) - framePeriod * pitch) * 1000.0);
      ++count;
    }
    last = value;
  }
  run.rmsMs = std::sqrt(sumSquares / count);
  return run;
}

TEST(PositionSmootherTest, SteppedReportsBecomeASmoothMonotonicClock) {
  struct Case {
    double pitch, framePeriod, mixPeriod;
  };
  // 60 fps against the null device's 25 ms period and a 10 ms period, at the pitches a run uses; 144 fps too.
  const std::vector<Case> cases = {{1.0, 1.0 / 60, 0.025}, {1.07, 1.0 / 60, 0.025}, {1.2, 1.0 / 60, 0.025},
                                   {1.0, 1.0 / 60, 0.010}, {1.2, 1.0 / 144, 0.025}, {1.14, 0.016, 0.0213}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " frame " << c.framePeriod << " mix " << c.mixPeriod);
    const SmootherRun run = RunStepped(c.pitch, c.framePeriod, c.mixPeriod, 10.0);
    EXPECT_TRUE(run.monotonic);
    // The raw staircase is off by up to a whole period; the smoothed clock stays within a few ms of the truth
    // and its frame-to-frame steps stay within 2 ms of frame time × pitch.
    EXPECT_LT(run.rmsMs, 8.0);
    EXPECT_LT(run.maxMs, 16.0);
    EXPECT_LT(run.maxStepDeviationMs, 2.0);
  }
}

// A mixer thread that polls every half period (plus the sleep's overshoot) and mixes a period once it is due,
// as the null device does: each report is published a little after it came due, by a lateness that creeps up
// by twice the overshoot per period and falls back by half a period when a wake-up comes early enough. Polled
// once per frame. Returns the largest gap, in ms, between the clock's advance and real time × pitch over any
// `span` (the length of a hop, timed on real frames and judged on this clock).
double LargestDriftOverSpanMs(double pitch, double framePeriod, double mixPeriod, double overshoot, double span) {
  engine::PositionSmoother smoother;
  smoother.Reset(0.0, 0.0);
  const double poll = mixPeriod / 2 + overshoot;
  double wake = 0.0;
  double mixed = 0.0;  // device time of the latest published report
  std::vector<std::pair<double, double>> clock;
  for (double now = framePeriod; now < 10.0; now += framePeriod) {
    while (wake + poll <= now) {
      wake += poll;
      if (wake >= mixed + mixPeriod) mixed += mixPeriod;  // a wake-up after it is due mixes the period
    }
    clock.emplace_back(now, smoother.Update(now, mixed * pitch, pitch));
  }
  double worst = 0.0;
  size_t end = 0;
  for (size_t i = 0; i < clock.size(); ++i) {
    if (clock[i].first < 1.0) continue;  // settled on the device's clock
    while (end < clock.size() && clock[end].first < clock[i].first + span) ++end;
    if (end == clock.size()) break;
    const double real = (clock[end].first - clock[i].first) * pitch;
    worst = std::max(worst, std::abs((clock[end].second - clock[i].second) - real) * 1000.0);
  }
  return worst;
}

TEST(PositionSmootherTest, ReportsPublishedLateByADriftingLatenessKeepTheClockOnRealTime) {
  struct Case {
    double pitch, framePeriod, mixPeriod, overshoot;
  };
  // The null device's 1024-frame period at 44.1 kHz and a 10 ms one; a sleep overshooting by 50 µs or 200 µs.
  const std::vector<Case> cases = {{1.0, 1.0 / 60, 0.0232, 0.00005},
                                   {1.0, 1.0 / 60, 0.0232, 0.0002},
                                   {1.2, 1.0 / 60, 0.0232, 0.0002},
                                   {1.0, 1.0 / 144, 0.0232, 0.0002},
                                   {1.0, 1.0 / 60, 0.010, 0.0001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " frame " << c.framePeriod << " mix " << c.mixPeriod
                                    << " overshoot " << c.overshoot);
    // The device plays at an even rate however late its mixer runs: over a hop the clock keeps real time to
    // within a few ms. Following the lateness instead, it lags by up to half a period and then catches
    // up, and a hop timed over the catch-up lands that much after its beat.
    EXPECT_LT(LargestDriftOverSpanMs(c.pitch, c.framePeriod, c.mixPeriod, c.overshoot, 0.6), 4.5);
  }
}

TEST(PositionSmootherTest, LargeErrorsSnapForwardButNeverBack) {
  engine::PositionSmoother smoother;
  smoother.Reset(1.0, 0.0);
  EXPECT_DOUBLE_EQ(smoother.Update(0.016, 1.016, 1.0), 1.016);
  // The device jumped ahead by half a second (a stall on our side): snap at once.
  // (A new report is taken as true halfway through the frame in which it appeared.)
  const double snapped = smoother.Update(0.032, 1.532, 1.0);
  EXPECT_NEAR(snapped, 1.540, 1e-9);
  // The device reports far behind: the clock holds rather than going back...
  const double held = smoother.Update(0.048, 0.5, 1.0);
  EXPECT_DOUBLE_EQ(held, snapped);
  // ...and moves on once the device is ahead again.
  EXPECT_GT(smoother.Update(0.064, 1.6, 1.0), held);
}

TEST(PositionSmootherTest, AfterALongFrameTheDeviceWins) {
  engine::PositionSmoother smoother;
  smoother.Reset(0.0, 0.0);
  smoother.Update(0.5, 0.5, 1.0);
  // Three seconds without an update while the device stalled at 2.6 s: real time alone would say 3.5. The
  // report is believed, extrapolated by no more than 0.1 s.
  EXPECT_NEAR(smoother.Update(3.5, 2.6, 1.0), 2.7, 1e-9);
}

TEST(PositionSmootherTest, PauseHoldsAndResumeDoesNotJump) {
  engine::PositionSmoother smoother;
  smoother.Reset(0.0, 0.0);
  double now = 0.0;
  double value = 0.0;
  for (int i = 0; i < 60; ++i) {
    now += 1.0 / 60;
    value = smoother.Update(now, now, 1.0);
  }
  const double paused = value;
  for (int i = 0; i < 120; ++i) value = smoother.Update(now += 1.0 / 60, 1.0, 0.0);
  EXPECT_NEAR(value, paused, 1e-9);
  // Resumed two seconds later: the stale report must not be extrapolated into a jump.
  const double resumed = smoother.Update(now += 1.0 / 60, 1.0, 1.0);
  EXPECT_LT(resumed - paused, 0.020);
}

// A device heard only `delay` after play (its first mix period and the output latency): its reports of the
// heard position step once per mix period and stay at or below the start until then, and the caller holds
// the clock (rate 0) until one passes the start. Returns the clock's error in ms in that first frame of sound,
// the one a hop launched at the start is timed from.
double FirstHeardErrorMs(double delay, double framePeriod, double mixPeriod) {
  engine::PositionSmoother smoother;
  smoother.Reset(0.0, 0.0);
  for (double now = framePeriod; now < delay + 1.0; now += framePeriod) {
    const double reported = std::floor(now / mixPeriod) * mixPeriod - delay;
    if (reported <= 0.0) {
      smoother.Update(now, reported, 0.0);
      continue;
    }
    return (smoother.Start(now, reported, 1.0) - (now - delay)) * 1000.0;
  }
  return 1e9;
}

TEST(PositionSmootherTest, AClockHeldUntilTheSongIsHeardStartsOnTheDevicesReport) {
  struct Case {
    double delay, framePeriod, mixPeriod;
  };
  // The null device's 1024-frame period at 44.1 kHz after its first period plus 47 ms of latency, or a
  // latency alone; at 60 and 144 fps.
  const std::vector<Case> cases = {{0.0706, 1.0 / 60, 0.0232}, {0.0474, 1.0 / 60, 0.0232}, {0.0706, 1.0 / 144, 0.0232}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay << " frame " << c.framePeriod << " mix " << c.mixPeriod);
    // The first report appeared at some time in the last frame; taken as appearing halfway, the clock is off
    // by half a frame at most. Blending up from the held start instead leaves it most of a mix period behind,
    // and a hop timed from it lands that much after its beat.
    EXPECT_LE(std::abs(FirstHeardErrorMs(c.delay, c.framePeriod, c.mixPeriod)), c.framePeriod * 500.0 + 1e-6);
  }
}

}  // namespace
