#include "charts/TempoGrid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pawbeat::charts {
namespace {

constexpr std::size_t kMinimumBeats = 8;
constexpr std::size_t kMinimumOnsets = 16;
constexpr double kSearchSpan = 0.04;
constexpr double kSlowestBpm = 60;
constexpr double kFastestBpm = 200;
constexpr double kSearchStep = 0.0002;  // of the estimate: 0.02 %, well inside the 1 % a player can hear

struct Phasor {
  double c = 0;
  double s = 0;
  double Length() const { return std::hypot(c, s); }
};

// Sum of the onsets as unit phasors at `harmonic` times the beat frequency.
Phasor Align(const std::vector<double>& onsets, double period, int harmonic) {
  Phasor sum;
  const double w = 2 * std::numbers::pi * harmonic / period;
  for (double t : onsets) {
    sum.c += std::cos(w * t);
    sum.s += std::sin(w * t);
  }
  return sum;
}

// Where in the period most onsets fall, each counted by how close it is (within a few tens of milliseconds).
double BeatPhase(const std::vector<double>& onsets, double period) {
  constexpr int kCandidates = 128;
  constexpr double kWidth = 0.02;
  double bestScore = -1;
  double bestPhase = 0;
  for (int i = 0; i < kCandidates; ++i) {
    const double phase = period * i / kCandidates;
    double score = 0;
    for (double t : onsets) {
      double d = std::fmod(t - phase, period);
      if (d < 0) d += period;
      d = std::min(d, period - d);
      score += std::exp(-(d / kWidth) * (d / kWidth));
    }
    if (score > bestScore) {
      bestScore = score;
      bestPhase = phase;
    }
  }
  return bestPhase;
}

}  // namespace

std::optional<TempoGrid> FindTempoGrid(const std::vector<double>& trackedBeats, const std::vector<double>& onsets) {
  if (trackedBeats.size() < kMinimumBeats || onsets.size() < kMinimumOnsets) return std::nullopt;
  std::vector<double> intervals;
  for (std::size_t i = 1; i < trackedBeats.size(); ++i) intervals.push_back(trackedBeats[i] - trackedBeats[i - 1]);
  std::nth_element(intervals.begin(), intervals.begin() + intervals.size() / 2, intervals.end());
  const double estimate = intervals[intervals.size() / 2];
  if (!(estimate > 0)) return std::nullopt;

  // The tracker may lock on twice or half the beat: its octaves are searched too, within the tempos songs have.
  double bestScore = -1;
  double bestPeriod = estimate;
  for (double octave : {0.5, 1.0, 2.0}) {
    for (double f = 1 - kSearchSpan; f <= 1 + kSearchSpan; f += kSearchStep) {
      const double period = estimate * octave * f;
      if (60.0 / period < kSlowestBpm || 60.0 / period > kFastestBpm) continue;
      double score = 0;
      for (int harmonic : {1, 2, 4}) score += Align(onsets, period, harmonic).Length();
      if (score > bestScore) {
        bestScore = score;
        bestPeriod = period;
      }
    }
  }
  if (bestScore < 0) return std::nullopt;
  TempoGrid grid;
  grid.bpm = 60.0 / bestPeriod;
  grid.firstBeat = BeatPhase(onsets, bestPeriod);
  grid.strength = bestScore / static_cast<double>(onsets.size());
  return grid;
}

}  // namespace pawbeat::charts
