/*
 * Computes eased tween progress with closed formulas in float. EaseProgress is the only entry
 * point: it settles the two ends itself, then hands the progress strictly between 0 and 1 to the
 * formula of the chosen curve. The helpers keep no state, and the in-out forms run an in-curve
 * over the first half and an out-curve over the second, meeting at 0.5.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> * 0.5f;
constexpr float kBackOvershoot = 1.70158f;
// The in-out curve squeezes each swing into half the time and half the height, so it takes a
// larger constant, about 2.595.
constexpr float kBackOvershootInOut = kBackOvershoot * 1.525f;

// Multiplies n - 1 times, so n must be at least 1.
float Power(float t, int n) {
  float r = t;
  for (int i = 1; i < n; ++i) r *= t;
  return r;
}

// In-curves of the polynomial family t^n; out and in-out are built by mirroring.
float InPower(float t, int n) { return Power(t, n); }
float OutPower(float t, int n) {
  const float u = 1.0f - t;
  return 1.0f - Power(u, n);
}
// With n = 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 - 0.5 * 0.5^2 = 0.875.
float InOutPower(float t, int n) {
  if (t < 0.5f) return 0.5f * Power(2.0f * t, n);
  return 1.0f - 0.5f * Power(2.0f - 2.0f * t, n);
}

// The bare exponential gives 2^-10, about 0.001, at t = 0, so the end is pinned to reach 0
// exactly.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f)); }
float OutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t); }
float InOutExpo(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
  return 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
}

// The max keeps a rounding error from putting a negative number under the root, which would give
// NaN.
float InCirc(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
float OutCirc(float t) {
  const float u = t - 1.0f;
  return std::sqrt(std::max(0.0f, 1.0f - u * u));
}
float InOutCirc(float t) {
  if (t < 0.5f) return 0.5f * InCirc(2.0f * t);
  return 0.5f + 0.5f * OutCirc(2.0f * t - 1.0f);
}

// Dips below 0 first: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088, so setters must
// accept values outside the tween's range.
float InBack(float t) { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }
float OutBack(float t) {
  const float u = t - 1.0f;
  return 1.0f + u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot);
}
float InOutBack(float t) {
  const float s = kBackOvershootInOut;
  if (t < 0.5f) {
    const float u = 2.0f * t;
    return 0.5f * u * u * ((s + 1.0f) * u - s);
  }
  const float u = 2.0f * t - 2.0f;
  return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
}

}  // namespace

float EaseProgress(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  // Returning here gives exactly 1, which the float formulas could miss by a rounding error.
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(t * 2.0f * kHalfPi));
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      return InExpo(t);
    case Ease::OutExpo:
      return OutExpo(t);
    case Ease::InOutExpo:
      return InOutExpo(t);
    case Ease::InCirc:
      return InCirc(t);
    case Ease::OutCirc:
      return OutCirc(t);
    case Ease::InOutCirc:
      return InOutCirc(t);
    case Ease::InBack:
      return InBack(t);
    case Ease::OutBack:
      return OutBack(t);
    case Ease::InOutBack:
      return InOutBack(t);
  }
  // Reached only by a value that is no enumerator, which then eases linearly.
  return t;
}

}  // namespace engine
