/*
 * Decides by a random draw whether an advert load is filled. The setting is read again on each
 * call, so a change counts from the next draw. Draw and Seed share one generator behind one mutex.
 */
#include "engine/sdk/AdFill.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/storage/Settings.h"

namespace engine {
namespace {

std::mutex& RngMutex() {
  static std::mutex mutex;
  return mutex;
}

// Hold RngMutex while using the result; the generator itself has no lock.
std::mt19937& Rng() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}

}  // namespace

double AdFill::Probability() {
  const nlohmann::json fill = Settings::Value(setting::kAdsFill);
  if (fill.is_null()) return 1.0;
  if (fill == "always") return 1.0;
  if (fill == "never") return 0.0;
  if (fill.is_number()) {
    const double p = fill.get<double>();
    // 1.7 counts as 1, while a negative or non-finite number falls through to the error line.
    if (std::isfinite(p) && p >= 0.0) return std::min(1.0, p);
  }
  Log::Error("ads: the setting ads.fill must be \"always\", \"never\" or a probability; using always");
  return 1.0;
}

bool AdFill::Draw() {
  const double p = Probability();
  // Certain outcomes return without a draw, so they do not advance a seeded sequence.
  if (p >= 1.0) return true;
  if (p <= 0.0) return false;
  std::lock_guard<std::mutex> lock(RngMutex());
  return std::uniform_real_distribution<double>(0.0, 1.0)(Rng()) < p;
}

bool AdFill::ApplyAdsOption(const std::string& value) {
  if (value == "ready") {
    Settings::Set(setting::kAdsFill.name, "always");
    return true;
  }
  if (value == "none") {
    Settings::Set(setting::kAdsFill.name, "never");
    return true;
  }
  Log::Error("ads: --ads takes ready or none, not " + value);
  return false;
}

void AdFill::Seed(uint32_t seed) {
  std::lock_guard<std::mutex> lock(RngMutex());
  Rng().seed(seed);
}

}  // namespace engine
