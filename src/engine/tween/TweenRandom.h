#pragma once
// A small seedable generator for the random parts of tweens (shake directions), so that a seed replays the
// same motion on every machine. Not for anything that needs good statistics.

#include <cstdint>

namespace engine {

class TweenRandom {
 public:
  explicit TweenRandom(uint64_t seed = kDefaultSeed) { Seed(seed); }

  void Seed(uint64_t seed) { state_ = seed; }

  // Uniform in [0, 1).
  float Next() { return static_cast<float>(NextBits() >> 40) * (1.0f / 16777216.0f); }
  // Uniform in [low, high).
  float Range(float low, float high) { return low + (high - low) * Next(); }

  static constexpr uint64_t kDefaultSeed = 0x5EED7A11C0FFEEULL;

 private:
  // splitmix64: every seed, zero included, gives a full-period stream.
  uint64_t NextBits() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  uint64_t state_ = 0;
};

}  // namespace engine
