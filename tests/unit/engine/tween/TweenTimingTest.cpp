// A single tween over time: start values, easing, delay, loops, time scales, elapsed fraction, callbacks.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenManager;

// Feeds hand-picked time steps to a tween manager and compares the values its tweens write with
// the curve expected at that moment. FloatTo ties a tween to the fixture's float through a getter
// and a setter; Frames or direct Update calls then move time on, so no real clock is involved. A
// new fixture per test means a fresh manager and a value starting at 0. Callbacks capture test
// locals by reference, so the manager must not be updated once those locals are gone.
class TweenTiming : public ::testing::Test {
 protected:
  // The start is passed as a getter, not a number, so a test can change value after this call and
  // still have the tween begin from it. Tests may drop the returned handle: the manager keeps the
  // tween running.
  Tween FloatTo(float end, float seconds) {
    return tweens.To<float>([this] { return value; }, [this](const float& v) { value = v; }, end, seconds, this);
  }
  void Frames(int count, float delta) {
    for (int i = 0; i < count; ++i) tweens.Update(delta);
  }

  TweenManager tweens;
  float value = 0.0f;
};

TEST_F(TweenTiming, DefaultEaseIsOutQuadAndEndsExactly) {
  value = 2.0f;
  int completions = 0;
  Tween t = FloatTo(6.0f, 1.0f).OnComplete([&] { ++completions; });
  EXPECT_EQ(value, 2.0f) << "nothing moves before the first update";
  tweens.Update(0.25f);
  // OutQuad at a quarter is 1 - 0.75 * 0.75 = 0.4375, so value is 3.75 here. The next check writes
  // the formula out by hand (5.75 at three quarters), which ties the default ease to the real
  // curve and not just to EaseProgress.
  EXPECT_NEAR(value, 2.0f + 4.0f * engine::EaseProgress(Ease::OutQuad, 0.25f), 1e-5f);
  tweens.Update(0.5f);
  EXPECT_NEAR(value, 2.0f + 4.0f * (1.0f - 0.25f * 0.25f), 1e-5f);
  tweens.Update(0.5f);  // overshoots the end: clamped
  EXPECT_EQ(value, 6.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  tweens.Update(1.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, StartValueIsReadWhenTheDelayEnds) {
  Tween t = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  tweens.Update(0.25f);
  value = 4.0f;  // changed during the delay: the tween starts from here
  // Uses up the delay exactly, with no time left over: the tween has started, yet value stays at 4
  // and the elapsed share is 0. Half a second later it is halfway from 4 to 10, at 7.
  tweens.Update(0.25f);
  EXPECT_EQ(value, 4.0f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(t.ElapsedPercentage(), 0.0f);
  tweens.Update(0.5f);
  EXPECT_NEAR(value, 7.0f, 1e-5f);
  EXPECT_NEAR(t.ElapsedPercentage(), 0.5f, 1e-6f);
}

TEST_F(TweenTiming, LoopEndValues) {
  struct Case {
    int loops;
    LoopType type;
    float end;
  };
  const Case cases[] = {
      {2, LoopType::Restart, 1.0f},
      {3, LoopType::Restart, 1.0f},
      {2, LoopType::Yoyo, 0.0f},  // there and back
      {3, LoopType::Yoyo, 1.0f},
  };
  for (const Case& c : cases) {
    value = 0.0f;
    int steps = 0;
    int completions = 0;
    FloatTo(1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completions; });
    // Ten frames a pass plus three spare ones: two loops get 23 frames, 2.3 s for 2 s of tween.
    // The spare frames absorb float rounding and would expose a second completion.
    Frames(static_cast<int>(c.loops) * 10 + 3, 0.1f);
    EXPECT_NEAR(value, c.end, 1e-5f) << c.loops;
    // The last pass counts as a step too, so the step callback fires as often as there are loops,
    // while completion fires once.
    EXPECT_EQ(steps, c.loops) << c.loops;
    EXPECT_EQ(completions, 1) << c.loops;
  }
}

TEST_F(TweenTiming, ElapsedOfAllPassesOrOfThePass) {
  Tween t = FloatTo(1.0f, 1.0f).SetDelay(0.5f).SetLoops(2);
  // Of the 2 s, 0.5 go to the delay, leaving 1.5 s of play: 0.75 of both passes together, or half
  // of the second pass when called with false. Neither duration includes the delay.
  tweens.Update(2.0f);
  EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
  EXPECT_FLOAT_EQ(t.Duration(false), 1.0f);
  EXPECT_NEAR(t.Elapsed(), 1.5f, 1e-6f);
  EXPECT_NEAR(t.ElapsedPercentage(), 0.75f, 1e-6f);
  EXPECT_NEAR(t.ElapsedPercentage(false), 0.5f, 1e-6f);
  EXPECT_EQ(t.CompletedLoops(), 1);
}

TEST_F(TweenTiming, YoyoRunsBackAlongTheSameCurve) {
  FloatTo(1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  tweens.Update(1.25f);  // a quarter into the return
  // The return reads the curve backwards, at 0.75, giving 0.5625. Easing the return afresh would
  // give 1 - 0.0625 = 0.9375 instead.
  EXPECT_NEAR(value, engine::EaseProgress(Ease::InQuad, 0.75f), 1e-5f);
}

TEST_F(TweenTiming, EndlessLoopsKeepGoingAndReportThePass) {
  Tween restart = FloatTo(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
  float pingPong = 0.0f;
  Tween yoyo = tweens.FromTo<float>(-150.0f, 150.0f, 0.9f, [&](const float& v) { pingPong = v; })
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Yoyo);
  Frames(1000, 0.0125f);  // 12.5 s: 25 passes of 0.5 s, 13.89 passes of 0.9 s
  EXPECT_TRUE(restart.IsActive());
  EXPECT_NEAR(value, 0.0f, 1e-3f);
  // The total lands on a pass boundary, so a clock falling slightly short would report 24 passes
  // and a value near 1.
  EXPECT_EQ(restart.CompletedLoops(), 25);
  EXPECT_NEAR(restart.ElapsedPercentage(), 0.0f, 1e-3f);
  // 13 passes done, the 14th (a backward one) is 8/9 through: -150 + 300 * (1 - 8/9).
  EXPECT_EQ(yoyo.CompletedLoops(), 13);
  EXPECT_NEAR(pingPong, -150.0f + 300.0f / 9.0f, 1e-2f);
}

TEST_F(TweenTiming, TimeScales) {
  // Per tween, global, both, and a tween that ignores the global scale.
  float a = 0, b = 0, c = 0;
  // Rising from 0 to 10 in 10 s, each value equals the seconds its tween has lived. The inner
  // capture refers to the caller's variable, so it stays valid after make returns.
  auto make = [&](float& v) {
    return tweens.FromTo<float>(0.0f, 10.0f, 10.0f, [&v](const float& x) { v = x; }).SetEase(Ease::Linear);
  };
  make(value).SetTimeScale(2.0f);
  make(a);
  make(b).SetTimeScale(0.5f);
  make(c).SetIgnoreGlobalTimeScale();
  tweens.SetTimeScale(3.0f);
  tweens.Update(1.0f);
  // One second at global scale 3 becomes 3 * 2, 3 and 3 * 0.5 seconds; the last tween sees the
  // plain second.
  EXPECT_NEAR(value, 6.0f, 1e-5f);
  EXPECT_NEAR(a, 3.0f, 1e-5f);
  EXPECT_NEAR(b, 1.5f, 1e-5f);
  EXPECT_NEAR(c, 1.0f, 1e-5f);
  // Separate clocks: the unscaled delta drives the tween that ignores the global scale.
  tweens.Update(0.0f, 2.0f);
  // The scaled delta was 0, so this one stands still, while the other goes from 1 to 3 on the
  // unscaled 2 s.
  EXPECT_NEAR(a, 3.0f, 1e-5f);
  EXPECT_NEAR(c, 3.0f, 1e-5f);
}

TEST_F(TweenTiming, ZeroTimeScaleFreezesWithoutUpdates) {
  int updates = 0;
  Tween t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { ++updates; });
  tweens.Update(0.5f);
  EXPECT_EQ(updates, 1);
  t.SetTimeScale(0.0f);
  Frames(10, 0.1f);
  EXPECT_EQ(updates, 1);
  EXPECT_NEAR(value, 0.5f, 1e-6f);
  t.SetTimeScale(1.0f);
  tweens.Update(0.25f);
  // The frozen second is not caught up: play resumes from 0.5.
  EXPECT_NEAR(value, 0.75f, 1e-6f);
  tweens.SetTimeScale(0.0f);  // the global scale freezes it just the same
  tweens.Update(0.25f);
  EXPECT_EQ(updates, 2);
}

TEST_F(TweenTiming, PauseAndPlay) {
  Tween t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
  tweens.Update(0.25f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  tweens.Update(0.5f);
  EXPECT_NEAR(value, 0.25f, 1e-6f);
  t.Play();
  tweens.Update(0.5f);
  EXPECT_NEAR(value, 0.75f, 1e-6f);
}

TEST_F(TweenTiming, ZeroDurationEndsOnFirstUpdate) {
  int completions = 0;
  // A pass without length can never use up time, so endless looping has to give way: the tween
  // jumps to its end and completes once.
  FloatTo(5.0f, 0.0f).SetLoops(-1).OnComplete([&] { ++completions; });
  tweens.Update(0.016f);
  EXPECT_EQ(value, 5.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTiming, RelativeAndSnapping) {
  value = 3.0f;
  // Relative makes 25 an offset from the start, so the end is 3 + 25 = 28.
  FloatTo(25.0f, 1.0f).SetEase(Ease::Linear).SetRelative().SetSnapping();
  tweens.Update(0.51f);
  EXPECT_EQ(value, 16.0f);  // 3 + 12.75 rounded
  tweens.Update(1.0f);
  EXPECT_EQ(value, 28.0f);
}

TEST_F(TweenTiming, VectorColourAndRotationValues) {
  glm::vec3 position(1.0f, 2.0f, 3.0f);
  glm::vec4 colour(1.0f, 1.0f, 1.0f, 1.0f);
  // The constructor takes w first, so this is the identity rotation.
  glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  tweens.To<glm::vec3>([&] { return position; }, [&](const glm::vec3& v) { position = v; }, glm::vec3(3, 2, 1), 1.0f)
      .SetEase(Ease::Linear);
  tweens.To<glm::vec4>([&] { return colour; }, [&](const glm::vec4& v) { colour = v; }, glm::vec4(0, 0, 0, 0), 1.0f)
      .SetEase(Ease::Linear);
  tweens.To<glm::quat>([&] { return rotation; }, [&](const glm::quat& v) { rotation = v; }, quarter, 1.0f)
      .SetEase(Ease::Linear);
  tweens.Update(0.5f);
  EXPECT_NEAR(position.x, 2.0f, 1e-5f);
  EXPECT_NEAR(position.z, 2.0f, 1e-5f);
  EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
  EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 45.0f, 1e-3f);
  tweens.Update(0.5f);
  // For unit quaternions a dot product of 1 means the same rotation with the same sign.
  EXPECT_NEAR(glm::dot(rotation, quarter), 1.0f, 1e-6f);
}

TEST_F(TweenTiming, CallbackOrderOverALife) {
  std::vector<std::string> events;
  FloatTo(1.0f, 0.2f)
      .SetDelay(0.1f)
      .OnStart([&] { events.push_back("start"); })
      .OnUpdate([&] { events.push_back("update"); })
      .OnComplete([&] { events.push_back("complete"); })
      .OnKill([&] { events.push_back("kill"); });
  Frames(4, 0.1f);  // starts on the frame its delay ends, at its start value
  // The first frame gives start and an update, the next two an update each, the last of them
  // followed by complete and kill. The fourth frame adds nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "update", "update", "complete", "kill"}));
}

TEST_F(TweenTiming, EmptyHandleIsHarmless) {
  Tween none;
  none.SetEase(Ease::Linear).SetDelay(1.0f).Kill(true);
  none.Complete();
  EXPECT_FALSE(none.IsActive());
  EXPECT_EQ(none.ElapsedPercentage(), 0.0f);
}

}  // namespace
