/*
 * Builds a shake's path once, up front: random directions scaled by the strength, then a closing
 * zero that brings the value back to its origin.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

std::vector<glm::vec3> MakeShakeOffsets(const ShakeSettings& settings, TweenRandom& random) {
  // At least two, so one real offset precedes the closing zero and the fade never divides by zero.
  // Vibrato 10 over 1.5 seconds gives 15.
  const int count = std::max(2, static_cast<int>(std::lround(std::max(0, settings.vibrato) * settings.duration)));
  const float randomness = std::clamp(settings.randomness, 0.0f, 180.0f);
  const bool depth = settings.strength.z != 0.0f;
  constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

  std::vector<glm::vec3> offsets;
  offsets.reserve(static_cast<size_t>(count));
  float angle = random.Range(0.0f, 360.0f);
  for (int i = 0; i < count - 1; ++i) {
    // With ten offsets the factor falls from 9/9 at the first to 1/9 at the ninth.
    const float fade = settings.fadeOut ? static_cast<float>(count - 1 - i) / static_cast<float>(count - 1) : 1.0f;
    // A point on the unit sphere: the heading turns roughly back each time; the height is free in depth shakes.
    const float height = depth ? random.Range(-1.0f, 1.0f) : 0.0f;
    const float flat = std::sqrt(1.0f - height * height);
    const glm::vec3 direction(std::cos(angle * kDegrees) * flat, std::sin(angle * kDegrees) * flat, height);
    offsets.push_back(direction * settings.strength * fade);
    angle += 180.0f + random.Range(-randomness, randomness);
  }
  offsets.emplace_back(0.0f);
  return offsets;
}

}  // namespace engine
