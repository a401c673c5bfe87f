#pragma once
// Tuning values shared by the track, the ball, the pools and the download code.

#include <glm/vec3.hpp>

namespace pawbeat {

struct Common {
  // Size of the parking offset.
  static inline float MaxDistance = 5000.0f;
  // Pooled tiles, items, effects and closed panels are parked here; a pool treats an object here as free.
  static inline glm::vec3 HidePos{5000.0f, 5000.0f, 5000.0f};
  // Hop height rule.
  static inline float Gravity = 10.0f;
  // Forward speed of the ball in units per song second; each built track replaces it with the song's speed.
  static inline float OriginSpeed = 10.0f;
  // Look-ahead in song seconds: a tile whose beat lies less than this ahead is brought into place.
  static inline float DisTime = 3.0f;
  // How far beyond its target a tile or item waits out of sight before it is brought in.
  static constexpr float MaxZValue = 250.0f;
  // Pick-up radius of the end-of-song diamonds.
  static inline float GoldNear = 0.5f;

  // Back to the values of a fresh start (tests).
  static void Reset();
};

}  // namespace pawbeat
