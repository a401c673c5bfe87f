/*
 * Steps timers by hand through simulated frames and checks when they fire, what they report and
 * how the manager drops them. Register puts a timer in the manager's list of additions; the next
 * update takes it into the ticked list, ticks it and sweeps finished timers. Frame moves the
 * clocks first and then runs the hub's update list, which holds the manager's tick. Expected times
 * are counted from zero, so the tests depend on the reset in SetUp.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/GameReset.h"
#include "game/core/Timer.h"
#include "game/core/TimerManager.h"

namespace pawbeat {
namespace {

using engine::Time;

// Counts what a timer calls; the times are game-clock readings at each call.
struct Probe {
  int completes = 0;
  std::vector<float> elapsedSeen;
  std::vector<double> completeTimes;
  // When set, the next update call cancels this timer, which lets a test cancel a timer from
  // inside its own tick.
  std::shared_ptr<Timer> cancelOnUpdate;
  void OnComplete() {
    ++completes;
    completeTimes.push_back(Time::GameTime());
  }
  void OnUpdate(float elapsed) {
    // Recorded before the cancellation, so the cancelling tick leaves its reading as well.
    elapsedSeen.push_back(elapsed);
    if (cancelOnUpdate) cancelOnUpdate->Cancel();
  }
  // Binds the probe's address, so the probe must outlive the last tick of the timer.
  Timer::CompleteCallback Complete() { return Timer::CompleteCallback::Bind<&Probe::OnComplete>(this); }
  Timer::UpdateCallback Update() { return Timer::UpdateCallback::Bind<&Probe::OnUpdate>(this); }
};

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    GameReset::ResetAll();
  }
  void TearDown() override {
    GameReset::ResetAll();
    engine::Log::SetEcho(true);
  }
  // One frame of the loop: the clocks move, then the hub's update list runs.
  static void Frame(double seconds) {
    // With the clocks moved first, a timer that falls due at the end of this frame fires in this
    // frame and not in the next.
    Time::Advance(seconds);
    FrameUpdateManager::RunUpdate();
  }
  // Leaves out timers registered since the last update; those wait in AddTimerList.
  static size_t Ticked() { return TimerManager::Instance()->TimerList().size(); }
  Probe probe;
};

// A loop of zero length is due at once after each firing, yet it fires once per tick: three frames
// give 3 completions, not an endless run inside one update.
TEST_F(TimerTest, DurationZeroFiresOnTheFirstTickAndALoopFiresOnEveryTick) {
  auto once = Timer::Register(0.0f, probe.Complete());
  Probe loopProbe;
  auto loop = Timer::Register(0.0f, loopProbe.Complete(), {}, true);
  for (int i = 0; i < 3; ++i) Frame(0.1);
  EXPECT_EQ(probe.completes, 1);
  EXPECT_TRUE(once->isCompleted);
  EXPECT_EQ(loopProbe.completes, 3);
  EXPECT_FALSE(loop->isDone());
}

TEST_F(TimerTest, TheCycleStartsAtRegistrationSoALongFirstFrameFiresAtOnce) {
  Time::Advance(10.0);
  auto timer = Timer::Register(1.0f, probe.Complete());
  // Clock reading 10 at registration plus 1 s of duration. The frames reach 10.5, too early, and
  // then 11.
  EXPECT_FLOAT_EQ(timer->GetFireTime(), 11.0f);
  Frame(0.5);
  EXPECT_EQ(probe.completes, 0);
  Frame(0.5);
  EXPECT_EQ(probe.completes, 1);

  Probe late;
  // The returned pointer is dropped on purpose of the check: the manager keeps a registered timer
  // alive by itself. Registered at 11 and due at 12, it is first ticked at 14. Counting from the
  // first tick would delay it to 15.
  Timer::Register(1.0f, late.Complete());
  Frame(3.0);  // the first tick comes 3 s after registration
  EXPECT_EQ(late.completes, 1);
}

// The new cycle begins at the tick that fired, 3.2, so the next firing is due at 4.2. A fixed grid
// of whole seconds would have fired at 4.0.
TEST_F(TimerTest, ALateLoopTickStartsTheNextCycleThereWithoutCatchingUp) {
  auto loop = Timer::Register(1.0f, probe.Complete(), {}, true);
  Frame(0.5);
  Frame(2.7);  // t = 3.2: fires once, not three times
  EXPECT_EQ(probe.completes, 1);
  Frame(0.8);  // t = 4.0: only 0.8 into the new cycle
  EXPECT_EQ(probe.completes, 1);
  Frame(0.2);  // t = 4.2
  EXPECT_EQ(probe.completes, 2);
  EXPECT_NEAR(probe.completeTimes.back(), 4.2, 1e-6);
}

// The three frames reach 0.25, 0.5 and 5.5 s; the last reading is capped at the duration of 1.
TEST_F(TimerTest, ElapsedPassedToUpdateNeverExceedsTheDurationAndIsExactAtTheFiringTick) {
  Timer::Register(1.0f, probe.Complete(), probe.Update());
  Frame(0.25);
  Frame(0.25);
  Frame(5.0);
  ASSERT_EQ(probe.elapsedSeen.size(), 3u);
  EXPECT_FLOAT_EQ(probe.elapsedSeen[0], 0.25f);
  EXPECT_FLOAT_EQ(probe.elapsedSeen[1], 0.5f);
  // Compared exactly, without float tolerance: at the firing tick the callback receives the
  // duration itself.
  EXPECT_EQ(probe.elapsedSeen[2], 1.0f);
  EXPECT_EQ(Ticked(), 0u);  // completed and swept in the same update
}

TEST_F(TimerTest, PausingForTwoSecondsDelaysTheFiringByTwoSeconds) {
  auto timer = Timer::Register(3.0f, probe.Complete());
  Frame(1.0);
  timer->Pause();
  EXPECT_FLOAT_EQ(timer->GetTimeElapsed(), 1.0f);
  Frame(1.0);
  Frame(1.0);
  EXPECT_FLOAT_EQ(timer->GetTimeElapsed(), 1.0f);  // frozen while paused
  timer->Resume();
  Frame(1.5);  // t = 4.5: would have fired at 3 without the pause
  EXPECT_EQ(probe.completes, 0);
  EXPECT_FLOAT_EQ(timer->GetTimeElapsed(), 2.5f);
  Frame(0.5);  // t = 5
  EXPECT_EQ(probe.completes, 1);
}

// The update callback runs before the completion within a tick, so a cancellation made there still
// holds back a completion due in that same tick.
TEST_F(TimerTest, CancellingFromItsOwnUpdateSuppressesTheCompletionAndSweepsItTheSameFrame) {
  auto timer = Timer::Register(1.0f, probe.Complete(), probe.Update());
  probe.cancelOnUpdate = timer;
  Frame(2.0);  // due on this tick
  probe.cancelOnUpdate.reset();
  EXPECT_EQ(probe.completes, 0);
  EXPECT_TRUE(timer->isCanceled());
  EXPECT_FALSE(timer->isCompleted);
  EXPECT_EQ(Ticked(), 0u);
}

// The two lists are treated differently: ticked timers are cancelled, while the list of additions
// is simply emptied. The staged timer therefore does not report itself as cancelled, though it
// will not fire either.
TEST_F(TimerTest, CancelAllRightAfterRegisterDropsTheStagedTimerWithoutCancellingIt) {
  auto running = Timer::Register(5.0f, probe.Complete());
  Frame(1.0);
  auto staged = Timer::Register(1.0f, probe.Complete());
  TimerManager::Instance()->CancelAllTimers();
  EXPECT_TRUE(running->isCanceled());
  EXPECT_FALSE(staged->isCanceled());
  EXPECT_TRUE(TimerManager::Instance()->AddTimerList().empty());
  // Takes the clock to 11, past both due times (5 and 2), so a surviving timer would show up in
  // the count.
  Frame(10.0);
  EXPECT_EQ(probe.completes, 0);
}

// Registers a second timer from inside the first one's completion and keeps it for the test to
// inspect.
struct Chainer {
  Probe* inner;
  std::shared_ptr<Timer> made;
  void OnComplete() { made = Timer::Register(0.0f, inner->Complete()); }
};

// Even a zero-length timer waits for the next update when it is registered during a tick: it stays
// in AddTimerList while the current list is worked through.
TEST_F(TimerTest, ATimerRegisteredFromACallbackIsFirstTickedOnTheNextUpdate) {
  Chainer chainer{&probe, nullptr};
  Timer::Register(0.0f, Timer::CompleteCallback::Bind<&Chainer::OnComplete>(&chainer));
  Frame(0.1);
  ASSERT_NE(chainer.made, nullptr);
  EXPECT_EQ(probe.completes, 0);
  EXPECT_EQ(TimerManager::Instance()->AddTimerList().size(), 1u);
  Frame(0.1);
  EXPECT_EQ(probe.completes, 1);
}

// Cancels all timers from a completion, while the manager is still ticking them.
struct Canceller {
  void OnComplete() { TimerManager::Instance()->CancelAllTimers(); }
};

// Both timers are due in the same tick. The first one's callback cancels the second before its
// turn comes, so the second does not complete, and the sweep of that update empties the list.
TEST_F(TimerTest, CancellingEverythingFromACallbackStopsTheTickSafely) {
  Canceller canceller;
  Timer::Register(0.0f, Timer::CompleteCallback::Bind<&Canceller::OnComplete>(&canceller));
  auto after = Timer::Register(0.0f, probe.Complete());
  Frame(0.1);
  EXPECT_EQ(probe.completes, 0);
  EXPECT_TRUE(after->isCanceled());
  EXPECT_EQ(Ticked(), 0u);
}

TEST_F(TimerTest, FinishedTimersKeepAnsweringWithTheirFrozenValues) {
  // An empty completion callback is allowed; the timer runs its course and calls nothing.
  auto completed = Timer::Register(1.0f, {});
  auto cancelled = Timer::Register(4.0f, {});
  Frame(1.5);
  cancelled->Cancel();
  // Takes the clock to 11.5, well past the cancelled timer's due time of 4. Its values still come
  // from the moment of cancelling: 1.5 of 4 s is 0.375, with 2.5 s or 0.625 left.
  Frame(10.0);
  EXPECT_FLOAT_EQ(completed->GetTimeElapsed(), 1.0f);
  EXPECT_FLOAT_EQ(completed->GetTimeRemaining(), 0.0f);
  EXPECT_FLOAT_EQ(completed->GetRatioComplete(), 1.0f);
  EXPECT_FLOAT_EQ(cancelled->GetTimeElapsed(), 1.5f);  // not drifting to the duration once its fire time passed
  EXPECT_FLOAT_EQ(cancelled->GetTimeRemaining(), 2.5f);
  EXPECT_FLOAT_EQ(cancelled->GetRatioComplete(), 0.375f);
  EXPECT_FLOAT_EQ(cancelled->GetRatioRemaining(), 0.625f);
}

// Elapsed over duration would be 0 / 0, which is not a number in floating point. The ratios read 1
// and 0 instead, before the first tick as well as after it.
TEST_F(TimerTest, RatiosOfAZeroDurationTimerAreCompleteNotDivisionsByZero) {
  auto timer = Timer::Register(0.0f, {});
  EXPECT_EQ(timer->GetRatioComplete(), 1.0f);
  EXPECT_EQ(timer->GetRatioRemaining(), 0.0f);
  Frame(0.1);
  EXPECT_EQ(timer->GetRatioComplete(), 1.0f);
  EXPECT_EQ(timer->GetRatioRemaining(), 0.0f);
}

TEST_F(TimerTest, ARealTimeTimerIgnoresTheTimeScale) {
  Probe realProbe;
  // The last two arguments switch looping off and real time on.
  auto real = Timer::Register(1.0f, realProbe.Complete(), {}, false, true);
  auto game = Timer::Register(1.0f, probe.Complete());
  // At scale 0 the game clock stands still while the real clock still gains the full second, so
  // just the real-time timer falls due.
  Time::SetTimeScale(0.0f);
  Frame(1.0);
  EXPECT_EQ(realProbe.completes, 1);
  EXPECT_EQ(probe.completes, 0);
  EXPECT_FLOAT_EQ(game->GetTimeDelta(), 0.0f);
}

// The static forms accept an empty pointer. The timer is paused from 0.5 to 1.0, which moves its
// due time from 2 to 2.5; the last frame reaches 3.0. Once completed, it ignores Cancel and Pause.
TEST_F(TimerTest, RedundantOperationsAndEmptyReferencesDoNothing) {
  std::shared_ptr<Timer> none;
  Timer::Pause(none);
  Timer::Resume(none);
  Timer::Cancel(none);

  auto timer = Timer::Register(2.0f, probe.Complete());
  Frame(0.5);
  timer->Resume();  // running: nothing
  Timer::Pause(timer);
  Frame(0.5);
  timer->Pause();  // already paused: keeps the first frozen value
  EXPECT_FLOAT_EQ(timer->GetTimeElapsed(), 0.5f);
  Timer::Resume(timer);
  Frame(2.0);
  EXPECT_EQ(probe.completes, 1);
  timer->Cancel();  // completed: nothing
  EXPECT_FALSE(timer->isCanceled());
  timer->Pause();
  EXPECT_FALSE(timer->isPaused());
}

// The manager's bulk calls walk the ticked list, so a timer still waiting in AddTimerList keeps
// running.
TEST_F(TimerTest, PauseAllAndResumeAllReachOnlyTickedTimers) {
  auto ticked = Timer::Register(5.0f, {});
  Frame(0.1);
  auto staged = Timer::Register(5.0f, {});
  TimerManager::Instance()->PauseAllTimers();
  EXPECT_TRUE(ticked->isPaused());
  EXPECT_FALSE(staged->isPaused());
  TimerManager::Instance()->ResumeAllTimers();
  EXPECT_FALSE(ticked->isPaused());
}

// Instance puts the manager's tick on the hub, hence one entry after a reset. Dispose takes it
// off, so the zero-length timer registered just before is not ticked any more.
TEST_F(TimerTest, DisposingTheManagerTakesItsTickOffTheHub) {
  TimerManager* manager = TimerManager::Instance();
  EXPECT_EQ(FrameUpdateManager::UpdateAction().Size(), 1u);
  Timer::Register(0.0f, probe.Complete());
  manager->Dispose();
  EXPECT_TRUE(FrameUpdateManager::UpdateAction().Empty());
  Frame(1.0);
  EXPECT_EQ(probe.completes, 0);
}

}  // namespace
}  // namespace pawbeat
