#include "charts/TempoGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace pawbeat::charts {
namespace {

constexpr std::size_t kMinimumBeats = 8;
constexpr std::size_t kMinimumOnsets = 16;
constexpr double kSearchSpan = 0.04;
constexpr double kSlowestBpm = 60;
constexpr double kFastestBpm = 200;
constexpr double kSearchStep = 0.0002;  // of the estimate: 0.02 %, well inside the 1 % a player can hear
// Sixteenth-lattice coherence below which a beat's sixteenths miss the onsets, and above which they hold them.
constexpr double kLatticeMiss = 0.3;
constexpr double kLatticeHit = 0.6;
// An onset this close to a sixteenth is on it.
constexpr double kLatticeTolerance = 0.02;
// "Nothing between the eighths": under this share of the onsets on the lattice.
constexpr double kFewShare = 0.03;
// Off-beats to beats of a doubled half-time beat: there (a doubled beat's off-beats are the real sixteenths) but
// rare; none at all is a plain quarter-note pulse.
constexpr std::pair<double, double> kSparseOffBeats = {0.1, 0.4};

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

// Whole-song coherence of the onsets at a pulse of `period`: 1 when every onset sits on it.
double Coherence(const std::vector<double>& onsets, double period) {
  return Align(onsets, period, 1).Length() / static_cast<double>(onsets.size());
}

// The period within ±4 % of `estimate` at which the onsets line up best on beats, eighths and sixteenths.
double Refine(const std::vector<double>& onsets, double estimate, double& score) {
  score = -1;
  double best = estimate;
  for (double f = 1 - kSearchSpan; f <= 1 + kSearchSpan; f += kSearchStep) {
    const double period = estimate * f;
    double s = 0;
    for (int harmonic : {1, 2, 4}) s += Align(onsets, period, harmonic).Length();
    if (s > score) {
      score = s;
      best = period;
    }
  }
  return best;
}

// The best coherence of the sixteenth lattice of a beat near `period`.
double SixteenthFit(const std::vector<double>& onsets, double period) {
  double best = 0;
  for (double f = 1 - kSearchSpan; f <= 1 + kSearchSpan; f += 4 * kSearchStep) {
    best = std::max(best, Coherence(onsets, period * f / 4));
  }
  return best;
}

// Onsets per sixteenth of the beat (0 on the beat, 2 the off-beat), those off the lattice left out.
std::array<int, 4> SixteenthCounts(const std::vector<double>& onsets, double period, double phase) {
  std::array<int, 4> counts{};
  for (double t : onsets) {
    const double sixteenths = (t - phase) / period * 4;
    const double nearest = std::round(sixteenths);
    if (std::fabs(sixteenths - nearest) * period / 4 > kLatticeTolerance) continue;
    counts[static_cast<size_t>(((static_cast<long long>(nearest) % 4) + 4) % 4)]++;
  }
  return counts;
}

}  // namespace

std::optional<TempoGrid> FindTempoGrid(const std::vector<double>& trackedBeats, const std::vector<double>& onsets) {
  if (trackedBeats.size() < kMinimumBeats || onsets.size() < kMinimumOnsets) return std::nullopt;
  std::vector<double> intervals;
  for (std::size_t i = 1; i < trackedBeats.size(); ++i) intervals.push_back(trackedBeats[i] - trackedBeats[i - 1]);
  std::nth_element(intervals.begin(), intervals.begin() + intervals.size() / 2, intervals.end());
  const double estimate = intervals[intervals.size() / 2];
  if (!(estimate > 0)) return std::nullopt;

  // A dotted beat: the sixteenths of one two thirds as long fit where its own do not.
  const bool dotted =
      SixteenthFit(onsets, estimate) < kLatticeMiss && SixteenthFit(onsets, estimate / 1.5) > kLatticeHit;
  double score = 0;
  double period = Refine(onsets, dotted ? estimate / 1.5 : estimate, score);
  double phase = BeatPhase(onsets, period);
  // A doubled half-time beat: nothing between its eighths, and its off-beats rare next to its beats.
  const std::array<int, 4> counts = SixteenthCounts(onsets, period, phase);
  const int onLattice = counts[0] + counts[1] + counts[2] + counts[3];
  const bool noSixteenths = counts[1] + counts[3] < kFewShare * onLattice;
  const double offBeats = counts[0] > 0 ? static_cast<double>(counts[2]) / counts[0] : 0;
  if (noSixteenths && offBeats > kSparseOffBeats.first && offBeats < kSparseOffBeats.second &&
      60.0 / (2 * period) >= kSlowestBpm) {
    period = Refine(onsets, 2 * period, score);
    phase = BeatPhase(onsets, period);
  }
  const double bpm = 60.0 / period;
  if (bpm < kSlowestBpm || bpm > kFastestBpm) return std::nullopt;
  TempoGrid grid;
  grid.bpm = bpm;
  grid.firstBeat = phase;
  grid.strength = score / static_cast<double>(onsets.size());
  return grid;
}

}  // namespace pawbeat::charts
