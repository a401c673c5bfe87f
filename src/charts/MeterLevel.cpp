#include "charts/MeterLevel.h"

#include <algorithm>
#include <cmath>

namespace pawbeat::charts {
namespace {

constexpr double kFastestBpm = 200;
// Too few beats to tell a pattern from chance.
constexpr int kMinimumBeats = 32;
// The off-beats must carry clearly more low attack than the beats to move the grid (syncopated kicks, as in funk,
// sit near even).
constexpr double kOffBeatKicks = 1.25;
// A snare on the off-beats at least this much stronger than on the beats is a backbeat the grid counts as
// off-beats (a plain song's off-beats carry hi-hats and ghost notes: well under its beats' snare).
constexpr double kOffBeatSnares = 1.6;

struct Hit {
  double kick = 0;   // the largest low attack
  double snare = 0;  // the largest rise of the melody register that its held tones do not explain: a drum's burst
};

// What the drums play at `t`, over the hops a hit shows in (the analysis window reaches four hops past it).
Hit HitAt(const AudioFeatures& f, double t) {
  Hit hit;
  if (f.hopSeconds <= 0 || t < 0) return hit;
  const size_t at = static_cast<size_t>(t / f.hopSeconds);
  const size_t end = std::min({at + 5, f.bassFlux.size(), f.toneFlux.size(), f.melodyFlux.size()});
  for (size_t h = at >= 1 ? at - 1 : 0; h < end; ++h) {
    hit.kick = std::max(hit.kick, static_cast<double>(f.bassFlux[h]));
    hit.snare = std::max(hit.snare, static_cast<double>(f.melodyFlux[h] - f.toneFlux[h]));
  }
  return hit;
}

// The drums summed over the grid's beats (`offset` 0) or its off-beats (`offset` 0.5).
Hit SumOver(const AudioFeatures& f, double firstBeat, double period, double offset, int& beats) {
  Hit sum;
  beats = 0;
  for (double t = firstBeat; t + period < f.seconds; t += period, ++beats) {
    const Hit hit = HitAt(f, t + offset * period);
    sum.kick += hit.kick;
    sum.snare += hit.snare;
  }
  return sum;
}

}  // namespace

TempoGrid AtDrumLevel(const TempoGrid& grid, const AudioFeatures& f) {
  TempoGrid level = grid;
  const double period = grid.Period();
  int beats = 0;
  Hit on = SumOver(f, grid.firstBeat, period, 0, beats);
  Hit off = SumOver(f, grid.firstBeat, period, 0.5, beats);
  if (beats < kMinimumBeats) return level;
  if (off.kick > kOffBeatKicks * on.kick) {
    level.firstBeat = std::fmod(grid.firstBeat + period / 2, period);
    std::swap(on, off);
  }
  if (off.snare > kOffBeatSnares * on.snare && off.kick < on.kick && 2 * grid.bpm <= kFastestBpm) {
    level.bpm = 2 * grid.bpm;
  }
  return level;
}

}  // namespace pawbeat::charts
