// Our curves against Debian's tweeny easing functions, used here only as the reference.
#include <gtest/gtest.h>
#include <tweeny/easing.h>

#include <cstdint>  // tweeny needs it before its headers on GCC 12
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;

struct Curve {
  const char* name;
  Ease ease;
  std::function<float(float)> reference;
};

template <typename E>
std::function<float(float)> Ref(E easing) {
  return [easing](float t) { return easing.run(t, 0.0f, 1.0f); };
}

std::vector<Curve> Curves() {
  using tweeny::easing;
  return {
      {"Linear", Ease::Linear, Ref(easing::linear)},
      {"InSine", Ease::InSine, Ref(easing::sinusoidalIn)},
      {"OutSine", Ease::OutSine, Ref(easing::sinusoidalOut)},
      {"InOutSine", Ease::InOutSine, Ref(easing::sinusoidalInOut)},
      {"InQuad", Ease::InQuad, Ref(easing::quadraticIn)},
      {"OutQuad", Ease::OutQuad, Ref(easing::quadraticOut)},
      {"InOutQuad", Ease::InOutQuad, Ref(easing::quadraticInOut)},
      {"InCubic", Ease::InCubic, Ref(easing::cubicIn)},
      {"OutCubic", Ease::OutCubic, Ref(easing::cubicOut)},
      {"InOutCubic", Ease::InOutCubic, Ref(easing::cubicInOut)},
      {"InQuart", Ease::InQuart, Ref(easing::quarticIn)},
      {"OutQuart", Ease::OutQuart, Ref(easing::quarticOut)},
      {"InOutQuart", Ease::InOutQuart, Ref(easing::quarticInOut)},
      {"InQuint", Ease::InQuint, Ref(easing::quinticIn)},
      {"OutQuint", Ease::OutQuint, Ref(easing::quinticOut)},
      {"InOutQuint", Ease::InOutQuint, Ref(easing::quinticInOut)},
      {"InExpo", Ease::InExpo, Ref(easing::exponentialIn)},
      {"OutExpo", Ease::OutExpo, Ref(easing::exponentialOut)},
      {"InOutExpo", Ease::InOutExpo, Ref(easing::exponentialInOut)},
      {"InCirc", Ease::InCirc, Ref(easing::circularIn)},
      {"OutCirc", Ease::OutCirc, Ref(easing::circularOut)},
      {"InOutCirc", Ease::InOutCirc, Ref(easing::circularInOut)},
      {"InBack", Ease::InBack, Ref(easing::backIn)},
      {"OutBack", Ease::OutBack, Ref(easing::backOut)},
      {"InOutBack", Ease::InOutBack, Ref(easing::backInOut)},
  };
}

// Interior points, both halves of the in-out curves, and values next to the seams and the ends.
const float kTimes[] = {0.001f, 0.05f, 0.1f,  0.2f, 0.25f, 0.3f, 0.33f, 0.4f,  0.49f, 0.5f,
                        0.51f,  0.6f,  0.66f, 0.7f, 0.75f, 0.8f, 0.9f,  0.95f, 0.999f};

TEST(Ease, MatchesReferenceCurvesInside) {
  for (const Curve& curve : Curves()) {
    for (float t : kTimes) {
      EXPECT_NEAR(engine::EaseProgress(curve.ease, t), curve.reference(t), 2e-5f) << curve.name << " at t=" << t;
    }
  }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // The exponential references miss their ends by 2^-10; ours land exactly, so a tween ends on its end value.
  for (const Curve& curve : Curves()) {
    EXPECT_EQ(engine::EaseProgress(curve.ease, 0.0f), 0.0f) << curve.name;
    EXPECT_EQ(engine::EaseProgress(curve.ease, 1.0f), 1.0f) << curve.name;
    EXPECT_EQ(engine::EaseProgress(curve.ease, -0.5f), 0.0f) << curve.name;
    EXPECT_EQ(engine::EaseProgress(curve.ease, 1.5f), 1.0f) << curve.name;
  }
}

}  // namespace
