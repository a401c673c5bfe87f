// Sequences: where entries start, when callbacks fire, start values of later entries, loops, nesting.
#include <gtest/gtest.h>

#include <functional>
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

class SequenceTiming : public ::testing::Test {
 protected:
  // The start value is read through the getter when the tween starts, not when it is made. v is
  // held by reference, so it must outlive the tween. A later SetEase on the returned tween
  // replaces the linear ease.
  Tween Linear(float& v, float end, float seconds) {
    return tweens.To<float>([&v] { return v; }, [&v](const float& x) { v = x; }, end, seconds).SetEase(Ease::Linear);
  }

  TweenManager tweens;
  float y = 0.0f;
  float z = 0.0f;
};

// The shape of a hop: forward linearly, up with out-quart over the first half, down with in-quart over the second.
TEST_F(SequenceTiming, HopReachesItsPeakAtHalfAndLandsOnTime) {
  const float length = 0.5f;
  const float height = 1.25f;
  int completions = 0;
  std::vector<float> fractions;
  Sequence hop = tweens.NewSequence();
  hop.Append(Linear(z, 5.0f, length))
      .Insert(0.0f, Linear(y, height, length / 2).SetEase(Ease::OutQuart))
      .Insert(length / 2, Linear(y, 0.0f, length / 2).SetEase(Ease::InQuart))
      .OnUpdate([&] { fractions.push_back(hop.ElapsedPercentage()); })
      .OnComplete([&] { ++completions; });
  // The two halves end at 0 + 0.25 and 0.25 + 0.25, so neither reaches past the 0.5 s forward
  // tween.
  EXPECT_FLOAT_EQ(hop.Duration(), length);

  tweens.Update(0.125f);
  EXPECT_NEAR(z, 1.25f, 1e-5f);
  // Half of the 0.25 s rise is over: out-quart gives 1 - 0.5^4 = 0.9375, so y is about 1.172.
  EXPECT_NEAR(y, height * engine::EaseProgress(Ease::OutQuart, 0.5f), 1e-5f);
  tweens.Update(0.125f);
  EXPECT_NEAR(y, height, 1e-5f) << "the way down starts from the peak, read when it is reached";
  tweens.Update(0.0625f);
  // 0.3125 s in all is 0.0625 s into the fall, a quarter of it; in-quart gives 0.25^4, about
  // 0.004, so y has barely left 1.25.
  EXPECT_NEAR(y, height * (1.0f - engine::EaseProgress(Ease::InQuart, 0.25f)), 1e-5f);
  tweens.Update(0.2f);  // past the end in one frame
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(z, 5.0f);
  EXPECT_EQ(completions, 1);
  ASSERT_EQ(fractions.size(), 4u);
  EXPECT_NEAR(fractions[0], 0.25f, 1e-6f);
  EXPECT_NEAR(fractions[2], 0.625f, 1e-6f);
  EXPECT_FLOAT_EQ(fractions[3], 1.0f);
}

TEST_F(SequenceTiming, AppendJoinIntervalAndCallbackPositions) {
  std::vector<std::string> log;
  Sequence s = tweens.NewSequence();
  s.Append(Linear(z, 1.0f, 1.0f).OnStart([&] { log.push_back("z"); }))   // 0 .. 1
      .Join(Linear(y, 1.0f, 0.5f).OnStart([&] { log.push_back("y"); }))  // 0 .. 0.5
      .AppendInterval(0.5f)                                              // to 1.5
      .AppendCallback([&] { log.push_back("cb1.5"); })
      .InsertCallback(0.0f, [&] { log.push_back("cb0"); })
      .InsertCallback(0.75f, [&] { log.push_back("cb0.75"); })
      .Append(Linear(y, 3.0f, 1.0f).SetDelay(0.25f).OnStart([&] { log.push_back("y2"); }));  // 1.5 .. 2.75
  // The delay counts towards the length: 1.5 + 0.25 + 1.0 = 2.75.
  EXPECT_FLOAT_EQ(s.Duration(), 2.75f);

  tweens.Update(0.7f);
  // Entries at the same time run in the order they were added, so cb0 comes after both tweens
  // although it sits at 0.
  EXPECT_EQ(log, (std::vector<std::string>{"z", "y", "cb0"}));
  tweens.Update(0.1f);
  EXPECT_EQ(log.back(), "cb0.75");
  tweens.Update(0.8f);  // 1.6: the last tween is still in its delay
  EXPECT_EQ(log.back(), "cb1.5");
  EXPECT_EQ(y, 1.0f);
  tweens.Update(0.65f);  // 2.25: half-way through the last tween
  EXPECT_EQ(log.back(), "y2");
  // The tween began to move at 1.75 and took y's value then, 1.0, as its start: 1 + (3 - 1) * 0.5
  // = 2.
  EXPECT_NEAR(y, 2.0f, 1e-5f);
}

TEST_F(SequenceTiming, CallbacksAtTimesFireOnceInOrderEvenInOneLongFrame) {
  // Reveal of n stars: one callback every 0.7 s, a pause, then the finale.
  std::vector<int> shown;
  Sequence s = tweens.NewSequence();
  for (int i = 0; i < 3; ++i) s.InsertCallback(0.7f * i, [&shown, i] { shown.push_back(i); });
  // An inserted callback moves the sequence's end too: the last one is at 1.4, so the pause runs
  // to 1.9 and the finale fires there.
  s.AppendInterval(0.5f).AppendCallback([&] { shown.push_back(99); });
  tweens.Update(0.69f);
  EXPECT_EQ(shown, (std::vector<int>{0}));
  tweens.Update(0.02f);
  EXPECT_EQ(shown, (std::vector<int>{0, 1}));
  tweens.Update(10.0f);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 99}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTiming, RestartLoopsReplayEntriesAndCallbacks) {
  int calls = 0;
  int nestedCompletions = 0;
  Sequence s = tweens.NewSequence();
  s.Append(Linear(z, 2.0f, 1.0f).OnComplete([&] { ++nestedCompletions; }))
      .InsertCallback(0.0f, [&] { ++calls; })
      .SetLoops(3);
  for (int i = 0; i < 25; ++i) tweens.Update(0.1f);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(nestedCompletions, 2);
  EXPECT_NEAR(z, 0.5f * 2.0f, 1e-4f) << "third pass, half-way, from the first pass's start value";
  for (int i = 0; i < 10; ++i) tweens.Update(0.1f);
  EXPECT_EQ(z, 2.0f);
  EXPECT_EQ(nestedCompletions, 3);
}

TEST_F(SequenceTiming, YoyoSequenceEndsWhereItBegan) {
  z = 1.0f;
  Sequence s = tweens.NewSequence();
  s.Append(Linear(z, 3.0f, 1.0f)).Append(Linear(y, 1.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
  tweens.Update(1.5f);
  EXPECT_NEAR(y, 0.5f, 1e-5f);
  // 3.5 s in all is 1.5 s into the way back, which is position 0.5: z = 1 + 2 * 0.5 = 2, and y is
  // back at the start value it read on the first pass.
  tweens.Update(2.0f);  // back through the second entry, half-way into the first
  EXPECT_EQ(y, 0.0f);
  EXPECT_NEAR(z, 2.0f, 1e-5f);
  tweens.Update(5.0f);
  EXPECT_EQ(z, 1.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTiming, NestedSequenceAndSequenceEase) {
  Sequence inner = tweens.NewSequence();
  // Inner is filled before it joins outer, since a nested sequence refuses changes.
  inner.Append(Linear(y, 1.0f, 1.0f));
  Sequence outer = tweens.NewSequence();
  outer.AppendInterval(1.0f).Append(inner).SetEase(Ease::InQuad);
  EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
  tweens.Update(1.5f);  // eased time 2 * 0.75^2 = 1.125
  // The ease bends the outer sequence's time, so the inner linear tween stands at 1.125 - 1.0 =
  // 0.125.
  EXPECT_NEAR(y, 0.125f, 1e-5f);
  tweens.Update(0.5f);
  EXPECT_EQ(y, 1.0f);
}

TEST_F(SequenceTiming, TimeScaleZeroFreezesASequence) {
  int updates = 0;
  Sequence s = tweens.NewSequence();
  s.Append(Linear(z, 1.0f, 1.0f)).OnUpdate([&] { ++updates; });
  tweens.Update(0.2f);
  s.SetTimeScale(0.0f);
  tweens.Update(0.2f);
  // A frozen sequence skips OnUpdate as well, not just its movement.
  EXPECT_EQ(updates, 1);
  EXPECT_NEAR(z, 0.2f, 1e-6f);
  s.SetTimeScale(2.0f);
  tweens.SetTimeScale(2.0f);  // both scales multiply
  tweens.Update(0.1f);
  // 0.2 + 0.1 * 2 * 2 = 0.6.
  EXPECT_NEAR(z, 0.6f, 1e-5f);
}

TEST_F(SequenceTiming, CompletionStartsTheNextSequenceFromWhereThisOneEnded) {
  // Each hop's completion decides and starts the next hop, as a run does.
  int hops = 0;
  // The lambda refers to hop, hops and tweens by reference, so they must outlive the updates. The
  // count is tested first, so a fourth call would start nothing.
  std::function<void()> hop = [&] {
    if (++hops > 3) return;
    Sequence s = tweens.NewSequence();
    // The end z + 10 is fixed when the hop is made. Completion comes after z has reached its end,
    // so the ends are 10, 20 and 30.
    s.Append(Linear(z, z + 10.0f, 0.5f)).Insert(0.0f, Linear(y, 1.0f, 0.25f)).Insert(0.25f, Linear(y, 0.0f, 0.25f));
    s.OnComplete(hop);
  };
  hop();
  // Two hops of four frames each, then half of the third: a hop made on a hop's last frame steps from the next.
  for (int i = 0; i < 10; ++i) tweens.Update(0.125f);
  EXPECT_EQ(hops, 3);
  EXPECT_NEAR(z, 25.0f, 1e-5f);
  EXPECT_NEAR(y, 1.0f, 1e-5f);
  // The running sequence counts as one, not as its three entries, and the finished hops are gone.
  EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST_F(SequenceTiming, RefusedEntriesLogAndChangeNothing) {
  engine::Log::SetEcho(false);
  engine::LogCapture capture;
  Tween running = Linear(z, 1.0f, 1.0f);
  tweens.Update(0.1f);
  Sequence s = tweens.NewSequence();
  s.Append(running);  // already started on its own
  EXPECT_EQ(s.Duration(), 0.0f);
  Tween fresh = Linear(y, 1.0f, 1.0f);
  // Accepted, and the only entry s ever gets, so its length stays 1.0.
  s.Append(fresh);
  Sequence other = tweens.NewSequence();
  other.Append(fresh);  // belongs to s
  Sequence outer = tweens.NewSequence();
  outer.Append(other);
  other.Append(outer);  // would make a loop
  tweens.Update(0.1f);
  s.Append(Linear(y, 2.0f, 1.0f));  // s has started
  fresh.Kill();                     // only with its sequence
  // One line per refused call, in call order; the two accepted appends log nothing.
  EXPECT_EQ(capture.Errors(), (std::vector<std::string>{
                                  "tween: only a fresh tween that belongs to no sequence can join a sequence",
                                  "tween: only a fresh tween that belongs to no sequence can join a sequence",
                                  "tween: a sequence inside another sequence cannot change",
                                  "tween: a sequence cannot change once it has started",
                                  "tween: a tween inside a sequence is killed with its sequence",
                              }));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  // s was stepped by one update of 0.1, while running took both, hence 0.2 for z.
  EXPECT_NEAR(y, 0.1f, 1e-6f);
  EXPECT_NEAR(z, 0.2f, 1e-6f);
}

}  // namespace
