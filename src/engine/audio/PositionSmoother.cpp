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
  // 1. A new report appeared somewhere since the last update. It was true at the latest now; by the line
  //    through the reports before it, at the time the line reaches it (allowing the device's clock to run a
  //    little slow). The earlier of the two: a report later than the line is only a late one, and one earlier
  //    lifts the line. A report far off the line (a jump, a stall, a device drifting beyond the allowance)
  //    starts a new line, taken to have appeared partway through the last interval (see reportAgeShare).
  //    A change of rate (pause, resume, new pitch) re-anchors, so a resume does not extrapolate a stale report.
  // A long frame (a stall) does not widen the limits: after it the device is the only thing worth believing.
  const double snapLimit = std::max(tuning_.snapFrames * std::min(dt, kLongestFrame) * rate, tuning_.minSnapSeconds);
  if (reported != reportValue_) {
    const double seen = now - dt * tuning_.reportAgeShare;
    double onLine = seen;
    if (rate > 0.0 && rate == lastRate_) {
      onLine = reportTime_ + (reported - reportValue_) / rate * (1.0 + tuning_.clockDrift);
      if (std::abs(now - onLine) * rate > snapLimit) onLine = seen;
    }
    reportValue_ = reported;
    reportTime_ = std::min(now, onLine);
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
  double next = std::abs(error) > snapLimit ? target : predicted + error * tuning_.correction;
  // 3. Never backwards: an estimate behind the clock holds it until the device catches up.
  value_ = std::max(value_, next);
  lastNow_ = now;
  return value_;
}

}  // namespace engine
