#include "engine/audio/PositionSmoother.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kLongestFrame = 0.050;

}  // namespace

void PositionSmoother::Reset(double position, double now) {
  started_ = true;
  value_ = position;
  lastNow_ = now;
  lastRate_ = 0.0;
  reportValue_ = position;
  reportTime_ = now;
}

double PositionSmoother::Start(double now, double reported, double rate) {
  const double age = started_ ? std::max(0.0, now - lastNow_) * tuning_.reportAgeShare : 0.0;
  Reset(reported, now - age);
  lastRate_ = rate;
  return Update(now, reported, rate);
}

double PositionSmoother::Update(double now, double reported, double rate) {
  if (!started_) Reset(reported, now);
  const double dt = std::max(0.0, now - lastNow_);
  // 1. A new report appeared somewhere since the last update (see reportAgeShare).
  //    A change of rate (pause, resume, new pitch) re-anchors, so a resume does not extrapolate a stale report.
  if (reported != reportValue_) {
    reportValue_ = reported;
    reportTime_ = now - dt * tuning_.reportAgeShare;
  }
  if (rate != lastRate_) {
    reportTime_ = now;
    lastRate_ = rate;
  }
  // Paused: the clock stands still; what is left of the error is corrected once it runs again.
  if (rate == 0.0) {
    lastNow_ = now;
    return value_;
  }
  const double target = reportValue_ + std::min(now - reportTime_, tuning_.maxExtrapolation) * rate;
  // 2. Predict, then correct a share of the error, or snap when it is too large to blend away.
  const double predicted = value_ + dt * rate;
  const double error = target - predicted;
  // A long frame (a stall) does not widen the limit: after it the device is the only thing worth believing.
  const double snapLimit = std::max(tuning_.snapFrames * std::min(dt, kLongestFrame) * rate, tuning_.minSnapSeconds);
  double next = std::abs(error) > snapLimit ? target : predicted + error * tuning_.correction;
  // 3. Never backwards: an estimate behind the clock holds it until the device catches up.
  value_ = std::max(value_, next);
  lastNow_ = now;
  return value_;
}

}  // namespace engine
