// Shakes: bounded by their strength, fading, back on the origin at the end, repeatable from a seed.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace {

using engine::ShakeSettings;
using engine::Tween;
using engine::TweenManager;

class Shake : public ::testing::Test {
 protected:
  // Samples the shaken position every frame of 1/60 s until the shake ends.
  std::vector<glm::vec3> Run(const ShakeSettings& settings, uint64_t seed) {
    // Each run gets its own manager, seeded before the shake is made, and puts the position back
    // on the origin. Nothing carries over from one run to the next, which the seed test relies on.
    TweenManager tweens;
    tweens.SetRandomSeed(seed);
    position = origin;
    Tween t = tweens.Shake([this] { return position; }, [this](const glm::vec3& v) { position = v; }, settings);
    std::vector<glm::vec3> samples;
    // This ends only when the shake does, so the helper suits finite shakes, not endless loops.
    while (t.IsActive()) {
      tweens.Update(1.0f / 60.0f);
      samples.push_back(position);
    }
    return samples;
  }

  const glm::vec3 origin{10.0f, -4.0f, 2.0f};
  glm::vec3 position{0.0f};
};

TEST_F(Shake, StaysWithinStrengthAndEndsOnTheOrigin) {
  // Without fading the motion is not drawn towards the origin, so ending there has to hold for
  // both settings.
  for (bool fadeOut : {true, false}) {
    ShakeSettings s;
    s.duration = 2.0f;
    s.strength = glm::vec3(5.0f, 3.0f, 0.0f);
    s.vibrato = 10;
    s.randomness = 90.0f;
    s.fadeOut = fadeOut;
    const std::vector<glm::vec3> samples = Run(s, 7);
    // 2 s at 60 frames a second.
    ASSERT_EQ(samples.size(), 120u);
    float largest = 0.0f;
    for (const glm::vec3& p : samples) {
      const glm::vec3 d = p - origin;
      EXPECT_LE(std::abs(d.x), 5.0f + 1e-4f);
      EXPECT_LE(std::abs(d.y), 3.0f + 1e-4f);
      EXPECT_EQ(d.z, 0.0f) << "an axis of zero strength stays put";
      largest = std::max(largest, glm::length(d));
    }
    EXPECT_GT(largest, 2.5f) << "it does shake";
    EXPECT_EQ(samples.back(), origin) << "fadeOut=" << fadeOut;
  }
}

TEST_F(Shake, FadeOutShrinksTowardsTheEnd) {
  ShakeSettings s;
  s.duration = 2.0f;
  s.strength = glm::vec3(5.0f);
  const std::vector<glm::vec3> samples = Run(s, 11);
  auto largestIn = [&](size_t from, size_t to) {
    float m = 0.0f;
    for (size_t i = from; i < to; ++i) m = std::max(m, glm::length(samples[i] - origin));
    return m;
  };
  // Compares the last half second (frames 90 to 119) with the first (0 to 29). The largest offset
  // of each window is used because a single frame may happen to pass close to the origin.
  EXPECT_LT(largestIn(90, 120), 0.5f * largestIn(0, 30));
}

TEST_F(Shake, SameSeedSameMotion) {
  ShakeSettings s;
  s.strength = glm::vec3(2.0f);
  // The samples are compared exactly, so equal seeds must give the same floats, not merely similar
  // motion.
  EXPECT_EQ(Run(s, 42), Run(s, 42));
  EXPECT_NE(Run(s, 42), Run(s, 43));
}

TEST_F(Shake, SnappingGivesWholeUnits) {
  ShakeSettings s;
  s.strength = glm::vec3(6.0f);
  s.snapping = true;
  for (const glm::vec3& p : Run(s, 3)) {
    // The origin has whole coordinates, so this holds whether the offset or the final position is
    // the thing rounded.
    EXPECT_EQ(p, glm::round(p));
  }
}

TEST_F(Shake, EndlessScreenShakeComesBackEveryPassAndOnKill) {
  TweenManager tweens;
  glm::vec2 anchored(100.0f, 40.0f);
  ShakeSettings s;
  s.duration = 2.0f;
  s.strength = glm::vec3(5.0f);
  Tween t = tweens.Shake([&] { return anchored; }, [&](const glm::vec2& v) { anchored = v; }, s).SetLoops(-1);
  int passes = 0;
  t.OnStepComplete([&] {
    ++passes;
    // The step callback runs after the pass has written its last value, so it already sees the
    // exact origin.
    EXPECT_EQ(anchored, glm::vec2(100.0f, 40.0f));
  });
  for (int i = 0; i < 310; ++i) tweens.Update(0.02f);  // 6.2 s: three passes
  EXPECT_EQ(passes, 3);
  tweens.Update(0.3f);
  // At 6.5 s the fourth pass is half a second in, so the point is displaced when the kill comes.
  EXPECT_NE(anchored, glm::vec2(100.0f, 40.0f));
  // An endless shake has no last pass, so completing it ends the current one, which puts the point
  // back.
  t.Kill(true);
  EXPECT_EQ(anchored, glm::vec2(100.0f, 40.0f));
}

}  // namespace
