#pragma once
// Turns the playback position a device reports in steps (once per mixer period) into a clock that is smooth
// and never goes backwards. Between reports it predicts with real time × rate; each update pulls the
// prediction 1/8 of the way toward the latest report (itself extrapolated from when it was true), and snaps to
// it only when the error exceeds about two frames. A report is never early, only late (the mixer publishes it
// some time after it came due, and we see it at the next update), and how late drifts slowly with the mixer's
// wake-ups; so a report's time comes from the line through the least late ones, not from when it was seen.
// Pure arithmetic: no clock of its own, so tests drive it.

namespace engine {

class PositionSmoother {
 public:
  struct Tuning {
    double correction = 1.0 / 8.0;    // share of the error removed per update
    double snapFrames = 2.0;          // snap when the error exceeds this many update intervals of position...
    double minSnapSeconds = 0.030;    // ...but never for less than this (steps of a 25 ms mixer period)
    double maxExtrapolation = 0.100;  // a report older than this is not extrapolated further (stalled device)
    // Where in the interval since the last update a report with nothing to go by (the first one heard, one
    // after a jump or a stall) is taken to have appeared: 0.5 (halfway) for a device that mixes on its own
    // clock, 0 for one that mixes on request (a loopback device: always current).
    double reportAgeShare = 0.5;
    // How much slower than real time the device's clock may run (its sample clock against ours): the line
    // through the least late reports sinks this much per second between them. Ten times a sound card's
    // crystal tolerance, and below how fast a polling mixer's lateness drifts, which the line must not follow.
    double clockDrift = 0.001;
  };

  PositionSmoother() = default;
  explicit PositionSmoother(Tuning tuning) : tuning_(tuning) {}

  // Starts over at `position` (play from a stop, seek, new clip, loop wrap).
  void Reset(double position, double now);
  // One update: `now` real seconds, `reported` the device's latest position, `rate` position seconds per real
  // second (the pitch while playing, 0 while paused). Returns the smoothed position, never below the last one.
  double Update(double now, double reported, double rate);
  // An update in which the clock starts to run after holding still (a start waiting to be heard): it takes
  // the report as it stands, extrapolated from when it appeared, instead of blending up from the held value,
  // which would leave it behind the device by most of a frame for the first few hundred milliseconds.
  double Start(double now, double reported, double rate);
  double Value() const { return value_; }

 private:
  Tuning tuning_;
  bool started_ = false;
  double value_ = 0.0;
  double lastNow_ = 0.0;
  double lastRate_ = 0.0;
  double reportValue_ = 0.0;  // latest distinct report...
  double reportTime_ = 0.0;   // ...and when it is taken to have been true (on the line through the least late)
};

}  // namespace engine
