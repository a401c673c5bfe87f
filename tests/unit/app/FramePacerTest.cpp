// The frame cap: which setting gives which rate, and the schedule it sleeps to (steady when frames are quick,
// moved to now after a slow frame so no burst follows).

#include <gtest/gtest.h>

#include "app/FramePacer.h"
#include "engine/base/Log.h"
#include "engine/storage/Settings.h"

namespace pawbeat::app {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(FramePacerTest, SettingValuesGiveTheirRate) {
  struct Case {
    nlohmann::json value;  // null: not set
    int displayHz;
    int fps;
    bool logs;
  };
  const Case cases[] = {
      {nullptr, 75, 75, false},   {nullptr, 0, 60, false}, {"display", 144, 144, false}, {"display", 0, 60, false},
      {60, 144, 60, false},       {120, 60, 120, false},   {144, 60, 144, false},        {"144", 60, 144, false},
      {"uncapped", 60, 0, false}, {90, 60, 60, true},      {60.5, 75, 75, true},         {"fast", 0, 60, true},
      {true, 50, 50, true},       {-1, 75, 75, true},
  };
  for (const Case& c : cases) {
    engine::Settings::Reset();
    if (!c.value.is_null()) engine::Settings::Set("window.frameCap", c.value);
    engine::LogCapture log;
    EXPECT_EQ(FramePacer::CapFromSettings(c.displayHz), c.fps) << c.value.dump() << " on " << c.displayHz << " Hz";
    EXPECT_EQ(log.Errors().size(), c.logs ? 1u : 0u) << c.value.dump();
  }
  engine::Settings::Reset();
}

TEST(FramePacerTest, SleepsToTheNextSlotAndNeverCatchesUp) {
  FramePacer pacer(100);  // 10 ms slots
  const Clock::time_point t0{};
  // A 2 ms frame waits out its slot; the next one is timed from the slot, not from when the frame ended.
  EXPECT_EQ(pacer.WaitAfterFrame(t0 + milliseconds(2)), milliseconds(10));
  EXPECT_EQ(pacer.WaitAfterFrame(t0 + milliseconds(13)), milliseconds(9));
  // A 25 ms frame: no wait, and the schedule restarts from now instead of rushing two frames through.
  EXPECT_EQ(pacer.WaitAfterFrame(t0 + milliseconds(47)), Clock::duration::zero());
  EXPECT_EQ(pacer.WaitAfterFrame(t0 + milliseconds(49)), milliseconds(8));
}

TEST(FramePacerTest, WakesJustAfterADueLandingThenKeepsItsSlot) {
  FramePacer pacer(100);  // slots at 10, 20, 30 ms
  const Clock::time_point t0{};
  const auto slack = FramePacer::kEventSlack;
  EXPECT_EQ(pacer.WaitAfterFrame(t0 + milliseconds(1), milliseconds(40)), milliseconds(10));  // due after the slot
  // A landing due 3 ms after a frame that ended at 12 ms: wake at 15 ms and a quarter...
  EXPECT_EQ(pacer.WaitAfterFrame(t0 + milliseconds(12), milliseconds(3)), milliseconds(3) + slack);
  // ... and the frame after it still waits for the 21 ms slot, not one period later.
  EXPECT_EQ(pacer.WaitAfterFrame(t0 + milliseconds(16)), milliseconds(5));
  EXPECT_EQ(pacer.WaitAfterFrame(t0 + milliseconds(22)), milliseconds(9));
}

TEST(FramePacerTest, UncappedNeverWaits) {
  FramePacer pacer(0);
  EXPECT_EQ(pacer.FramesPerSecond(), 0);
  EXPECT_EQ(pacer.WaitAfterFrame(Clock::time_point{} + microseconds(1)), Clock::duration::zero());
  EXPECT_EQ(pacer.WaitAfterFrame(Clock::time_point{} + microseconds(2)), Clock::duration::zero());
}

}  // namespace
}  // namespace pawbeat::app
