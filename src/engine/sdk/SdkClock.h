#pragma once
// The time the SDK stand-ins schedule by. Their worker thread reads it, so every clock here is thread-safe.
// The steady clock is wall time; the manual clock stands still until its owner advances it, which lets tests and
// the headless mode's simulated frames decide exactly when a load completes or a video ends.

#include <atomic>
#include <chrono>

namespace engine {

class SdkClock {
 public:
  virtual ~SdkClock() = default;
  // Seconds since an arbitrary start; never decreases.
  virtual double Now() const = 0;
};

class SteadySdkClock final : public SdkClock {
 public:
  SteadySdkClock() : start_(std::chrono::steady_clock::now()) {}
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

class ManualSdkClock final : public SdkClock {
 public:
  double Now() const override { return now_.load(); }
  // Negative steps are ignored: the clock never runs back.
  void Advance(double seconds) {
    if (seconds > 0.0) now_.store(now_.load() + seconds);
  }

 private:
  std::atomic<double> now_{0.0};
};

}  // namespace engine
