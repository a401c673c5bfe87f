// Ending tweens: kill with and without completion, by target, and from callbacks in the middle of an update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::TweenManager;

class TweenKill : public ::testing::Test {
 protected:
  Tween Linear(float& v, float end, float seconds, const void* target = nullptr) {
    return tweens.To<float>([&v] { return v; }, [&v](const float& x) { v = x; }, end, seconds, target)
        .SetEase(Ease::Linear);
  }

  TweenManager tweens;
  float a = 0.0f, b = 0.0f, c = 0.0f;
  std::vector<std::string> events;
};

TEST_F(TweenKill, WithAndWithoutCompletion) {
  Tween plain = Linear(a, 1.0f, 1.0f).OnComplete([&] { events.push_back("a done"); }).OnKill([&] {
    events.push_back("a killed");
  });
  Tween completed = Linear(b, 1.0f, 1.0f).OnComplete([&] { events.push_back("b done"); });
  Tween delayed = Linear(c, 4.0f, 1.0f).SetDelay(5.0f);
  tweens.Update(0.25f);
  // A plain kill freezes a where it stands and runs OnKill but not OnComplete.
  plain.Kill();
  completed.Kill(true);
  delayed.Kill(true);  // never started: jumps straight to its end
  EXPECT_EQ(a, 0.25f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(c, 4.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"a killed", "b done"}));
  plain.Kill(true);  // already ended: nothing
  tweens.Update(1.0f);
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenKill, CompletingASequenceRunsWhatLiesAhead) {
  Sequence s = tweens.NewSequence();
  s.Append(Linear(a, 1.0f, 1.0f))
      .InsertCallback(0.5f, [&] { events.push_back("half"); })
      .Append(Linear(b, 2.0f, 1.0f))
      .AppendCallback([&] { events.push_back("end"); })
      .OnComplete([&] { events.push_back("complete"); });
  tweens.Update(0.75f);
  // At 0.75 the callback at 0.5 has fired and is not repeated. Completion finishes a, runs b from
  // its start to its end, then fires the callback at 2.0 and OnComplete.
  s.Kill(true);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"half", "end", "complete"}));
}

TEST_F(TweenKill, CompletingAnEndlessTweenEndsItsCurrentPass) {
  Tween pulse = Linear(a, 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo);
  tweens.Update(0.6f);  // second pass, on its way back
  pulse.Kill(true);
  // 0.6 s is 0.1 s into the return pass, whose end is the start value 0, not 1.1. With endless
  // loops there is no last pass to jump to.
  EXPECT_EQ(a, 0.0f);
  EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenKill, ByTarget) {
  int x = 0, y = 0;
  Linear(a, 1.0f, 1.0f, &x).OnComplete([&] { events.push_back("a done"); });
  Linear(b, 1.0f, 1.0f, &x).SetDelay(2.0f);
  Linear(c, 1.0f, 1.0f, &y);
  float inSequence = 0.0f;
  Sequence s = tweens.NewSequence();
  s.Append(Linear(inSequence, 1.0f, 1.0f, &x));  // goes with its sequence, not with its target
  tweens.Update(0.5f);
  EXPECT_TRUE(tweens.IsTweening(&x));
  // Counts a and b; b is still in its delay and is completed to 1.0 all the same.
  EXPECT_EQ(tweens.Kill(&x, true), 2);
  // The tween inside s still carries this target and keeps running, but it is not reported.
  EXPECT_FALSE(tweens.IsTweening(&x));
  EXPECT_EQ(events, (std::vector<std::string>{"a done"}));
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_TRUE(s.IsActive());
  tweens.Update(0.25f);
  EXPECT_EQ(c, 0.75f);
  EXPECT_EQ(inSequence, 0.75f);
  EXPECT_EQ(tweens.Kill(nullptr), 0);
}

TEST_F(TweenKill, CompletionMakingANewTweenOfTheSameTargetSurvivesTheKill) {
  int owner = 0;
  // The completion runs inside the kill and adds a tween with the very target being killed. Only
  // tweens present when the kill began are hit, so the count is 1 and b's tween lives on.
  Linear(a, 1.0f, 1.0f, &owner).OnComplete([&] { Linear(b, 1.0f, 1.0f, &owner); });
  EXPECT_EQ(tweens.Kill(&owner, true), 1);
  EXPECT_TRUE(tweens.IsTweening(&owner));
  tweens.Update(0.5f);
  EXPECT_EQ(b, 0.5f);
}

TEST_F(TweenKill, UpdateStepKillingItselfOnTheLastFramePreventsCompletion) {
  // A fall that is caught on its last step must not also report the fall's end.
  Tween fall;
  // The lambda captures fall by reference, so the handle is declared first and assigned before the
  // first Update.
  fall = Linear(a, -1.0f, 0.1f)
             .OnUpdate([&] {
               // The last step lands exactly on -1 even when the frame overshoots the 0.1 s, and
               // OnUpdate runs before the completion, so a kill here wins.
               if (a <= -1.0f) fall.Kill();
             })
             .OnComplete([&] { events.push_back("fell"); })
             .OnKill([&] { events.push_back("killed"); });
  tweens.Update(0.2f);
  EXPECT_EQ(a, -1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"killed"}));
}

TEST_F(TweenKill, CallbacksKillAndCreateTweensDuringAnUpdate) {
  Tween later;
  Tween made;
  Tween first = Linear(a, 1.0f, 0.5f).OnComplete([&] {
    later.Kill();                  // made after this one: does not step this frame
    made = Linear(c, 1.0f, 1.0f);  // waits for the next frame
  });
  later = Linear(b, 1.0f, 1.0f);
  // Tweens step in the order they were made: first completes at 0.5 and kills later before its
  // turn, so b never moves.
  tweens.Update(0.5f);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(c, 0.0f);
  EXPECT_TRUE(made.IsActive());
  tweens.Update(0.25f);
  EXPECT_EQ(c, 0.25f);
  EXPECT_EQ(b, 0.0f);
}

TEST_F(TweenKill, SequenceCallbackKillingItsSequenceStopsEverythingAfter) {
  Sequence s = tweens.NewSequence();
  s.InsertCallback(0.1f, [&] { events.push_back("first"); })
      .InsertCallback(0.2f,
                      [&] {
                        events.push_back("second");
                        s.Kill();
                      })
      .InsertCallback(0.3f, [&] { events.push_back("third"); })
      .Insert(0.2f, Linear(a, 1.0f, 1.0f))
      .OnUpdate([&] { events.push_back("update"); })
      .OnComplete([&] { events.push_back("complete"); });
  // One frame covers the whole sequence. The kill at 0.2 stops the walk, so the tween at the same
  // time, added after the callback, does not start, and neither OnUpdate nor OnComplete runs.
  tweens.Update(1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(a, 0.0f) << "the entry after the kill never started";
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenKill, SequenceCallbackCompletingItsSequenceJumpsToTheEnd) {
  Sequence s = tweens.NewSequence();
  s.InsertCallback(0.1f, [&] { s.Kill(true); })
      .InsertCallback(0.5f, [&] { events.push_back("late"); })
      .Append(Linear(a, 1.0f, 1.0f))
      .OnComplete([&] { events.push_back("complete"); });
  // The frame reaches only 0.2, but the kill at 0.1 runs the rest to the end, so the callback at
  // 0.5 fires and OnComplete runs once.
  tweens.Update(0.2f);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"late", "complete"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenKill, DelayedCallAndReset) {
  int calls = 0;
  tweens.DelayedCall(1.0f, [&] { ++calls; });
  tweens.DelayedCall(0.5f, [&] { ++calls; }).SetIgnoreGlobalTimeScale();
  tweens.SetTimeScale(0.5f);
  tweens.Update(1.0f);
  // The scaled call has had 0.5 of its 1.0 s; the other counts the full 1.0 s against 0.5 and
  // fires.
  EXPECT_EQ(calls, 1);
  tweens.Update(1.0f);
  EXPECT_EQ(calls, 2);

  Tween dropped = Linear(a, 1.0f, 1.0f).OnKill([&] { ++calls; }).OnComplete([&] { ++calls; });
  tweens.Reset();
  EXPECT_FALSE(dropped.IsActive());
  EXPECT_EQ(tweens.TimeScale(), 1.0f);
  tweens.Update(2.0f);
  EXPECT_EQ(calls, 2) << "a reset drops tweens without any callback";
  EXPECT_EQ(a, 0.0f);
}

TEST_F(TweenKill, ResetFromInsideACallbackIsSafe) {
  // Outside an update (a completion run by Kill(true)) and inside one.
  Linear(a, 1.0f, 1.0f).OnComplete([&] { tweens.Reset(); });
  Linear(b, 1.0f, 1.0f).OnUpdate([&] { tweens.Reset(); });
  // a's completion resets the manager while KillAll is still at work, with b's tween also active.
  tweens.KillAll(true);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  engine::Log::SetEcho(false);
  engine::LogCapture capture;
  Linear(a, 2.0f, 1.0f).OnUpdate([&] { tweens.Reset(); });
  Linear(c, 1.0f, 1.0f);
  tweens.Update(0.5f);
  EXPECT_EQ(capture.Errors(), std::vector<std::string>{"tween: reset during an update kills the tweens instead"});
  // c's tween was made second, so it is killed before its first step.
  EXPECT_EQ(c, 0.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenKill, TargetSetAfterMakingCounts) {
  int owner = 0;
  Tween t = Linear(a, 1.0f, 1.0f).SetTarget(&owner);
  EXPECT_EQ(t.Target(), &owner);
  // Kill goes by the tween's current target, not the null one it was made with.
  EXPECT_EQ(tweens.Kill(&owner), 1);
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
