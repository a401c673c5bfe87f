#pragma once
// Whether the advert stand-in has an advert to give when a load completes. The setting "ads.fill" holds "always",
// "never" or a probability between 0 and 1; the command line's "--ads ready|none" maps onto it.

#include <cstdint>
#include <random>
#include <string>

namespace engine {

class AdFill {
 public:
  // The fill probability the settings give now: 1 for "always", 0 for "never", the number clamped to [0, 1].
  // Anything else logs one line and counts as "always".
  static double Probability();
  // One draw: true when this load is filled.
  static bool Draw();
  // "ready" -> "always", "none" -> "never" for this run; anything else logs one line and changes nothing.
  static bool ApplyAdsOption(const std::string& value);
  // Makes the draws repeatable (tests).
  static void Seed(uint32_t seed);
};

}  // namespace engine
