#include "charts/HeardMelody.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace pawbeat::charts {
namespace {

// An onset this far from a sixteenth or a triplet of the grid is not a note the song's meter plays.
constexpr double kGridTolerance = 0.030;
// A note counts when its attack in the melody register is at least this share of the strong attacks around it
// (their 75th percentile over a few seconds), so quiet passages keep their notes and loud ones lose their ghost
// onsets. Beats carry the melody's main notes; between them a strong attack is as often a drum or a chord as the
// tune, so it has to stand out more, and onsets between the eighths are not charted. Normal maps keep only the
// surest notes (fewer tiles, each on the tune); harder maps take more of the beats and off-beats and, on expert,
// the strongest sixteenths.
struct Shares {
  double beat, offBeat, sixteenth;
};
Shares SharesFor(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Expert:
      return {0.5, 0.5, 1.0};
    case Difficulty::Hard:
      return {0.7, 1.1, 1e9};
    default:
      return {1.2, 2.4, 1e9};
  }
}
// Where the confident notes of a hard or expert map leave a gap, the strongest attacks inside it on a beat or an
// off-beat still carry notes when they reach this share of the strong attacks around, strongest first and each at
// least half a beat from every other note: a quiet line between loud ones is still the tune. Normal maps keep only
// their surest notes (filling their gaps put tiles on a slow ballad's every beat).
constexpr double kFillSpacingBeats = 0.5;
double FillShare(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Expert:
      return 0.25;
    case Difficulty::Hard:
      return 0.55;
    default:
      return 1e9;
  }
}
constexpr double kLocalSeconds = 4.0;
// The bar's length is told from this many beats at least; a bar of three has to stand out from one of two by this.
constexpr long kMinimumBarBeats = 48;
constexpr double kTripleMargin = 0.15;
// Where the attacks around are all alike (a tune of even notes), nothing stands out: a note within this share of
// the strongest around counts too.
constexpr double kEvenShare = 0.8;
// A note's attack is looked for from this many hops before its onset to this many after (the analysis window
// reaches four hops past it); its pitch is compared over a few hops either side.
constexpr size_t kAttackBefore = 2;
constexpr size_t kAttackAfter = 4;
constexpr size_t kPitchBefore = 8;
constexpr size_t kPitchAfter = 5;
// aubio reports an onset about 10 ms before the note is heard (its window reaches ahead of the attack).
constexpr double kOnsetLead = -0.0105;
// A fast run: at least this many notes, each at most this far after the one before.
constexpr int kRunNotes = 4;
constexpr double kRunGapBeats = 0.3;
constexpr double kRunGapSeconds = 0.2;
// A rest this long (beats) ends a phrase; so does a two-bar line.
constexpr double kPhraseRestBeats = 1.5;
constexpr double kPhraseBeats = 8.0;
// Sections are whole four-bar blocks; a change of this many dB in loudness between blocks starts a new one.
constexpr double kBlockBeats = 16.0;
constexpr double kSectionChangeDb = 2.0;

double Decibels(double rms) { return 20.0 * std::log10(std::max(rms, 1e-6)); }

size_t HopAt(const AudioFeatures& f, double seconds) {
  if (f.hopSeconds <= 0 || seconds <= 0) return 0;
  return std::min(static_cast<size_t>(seconds / f.hopSeconds), f.melodyFlux.empty() ? 0 : f.melodyFlux.size() - 1);
}

double MaxOver(const std::vector<float>& v, size_t from, size_t to) {
  if (from >= v.size()) return 0;
  float best = v[from];
  for (size_t h = from; h <= to && h < v.size(); ++h) best = std::max(best, v[h]);
  return best;
}

double MedianOver(const std::vector<float>& v, size_t from, size_t to) {
  std::vector<float> near;
  for (size_t h = from; h <= to && h < v.size(); ++h) near.push_back(v[h]);
  if (near.empty()) return 0;
  std::nth_element(near.begin(), near.begin() + static_cast<long>(near.size() / 2), near.end());
  return near[near.size() / 2];
}

// The strength of a note's attack at an onset, from the held tones of the melody register (drum hits filtered
// out): how much they rose, times how much their strongest partial grew, doubled when that partial's pitch moved
// (a new note of the tune, not a chord struck under a held one).
double AttackStrength(const AudioFeatures& f, double t) {
  if (f.toneFlux.empty()) return 0;
  const size_t at = HopAt(f, t);
  const size_t from = at >= kAttackBefore ? at - kAttackBefore : 0, to = at + kAttackAfter;
  const double rise = std::pow(10.0, static_cast<double>(MaxOver(f.toneRise, from, to)) / 20.0);
  const double before = MedianOver(f.tonePitch, at >= kPitchBefore ? at - kPitchBefore : 0, from);
  const double after = MedianOver(f.tonePitch, at + kAttackAfter - 1, at + kAttackAfter + kPitchAfter);
  const double moved = before > 0 && after > 0 ? std::min(1.0, std::fabs(after - before)) : 1.0;
  return MaxOver(f.toneFlux, from, to) * rise * (1 + moved);
}

// The note's pitch: the median of the strongest partial over its first few hundred milliseconds.
int KeyOf(const AudioFeatures& f, double t, double next) {
  if (f.melodyPitch.empty()) return 72;
  size_t from = HopAt(f, t + 0.03), to = HopAt(f, std::min(next, t + 0.3));
  std::vector<float> pitches;
  for (size_t h = from; h <= to && h < f.melodyPitch.size(); ++h) {
    if (f.melodyPitch[h] > 0) pitches.push_back(f.melodyPitch[h]);
  }
  if (pitches.empty()) return 72;
  std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
  return std::clamp(static_cast<int>(std::lround(pitches[pitches.size() / 2])), 0, 127);
}

// How long the note rings: until its pitch moves a semitone or its loudness falls well below the attack's.
double HeldSeconds(const AudioFeatures& f, double t, double next, int key) {
  if (f.melodyPitch.empty() || f.loudness.empty()) return std::max(0.0, next - t);
  size_t start = HopAt(f, t + 0.03), end = HopAt(f, next);
  double attack = f.loudness[start];
  size_t h = start;
  while (h < end && h < f.melodyPitch.size() && std::fabs(f.melodyPitch[h] - key) <= 1.0 &&
         f.loudness[h] >= 0.4 * attack) {
    ++h;
  }
  return std::min(next, h * f.hopSeconds) - t;
}

double LocalPercentile(const std::vector<double>& times, const std::vector<double>& values, size_t i, double share) {
  std::vector<double> near;
  for (size_t j = 0; j < times.size(); ++j) {
    if (std::fabs(times[j] - times[i]) <= kLocalSeconds) near.push_back(values[j]);
  }
  size_t k = std::min(near.size() - 1, static_cast<size_t>(share * near.size()));
  std::nth_element(near.begin(), near.begin() + k, near.end());
  return near[k];
}

// How far an onset (in beats) is from the nearest sixteenth or eighth-note triplet.
double GridDistanceBeats(double beat) {
  double f = beat - std::floor(beat);
  double best = 1;
  for (double p : {0.0, 0.25, 1.0 / 3.0, 0.5, 2.0 / 3.0, 0.75, 1.0}) best = std::min(best, std::fabs(f - p));
  return best;
}

// Where the low attack (kick, bass) falls on one beat in three far more than on one in two, the bar is of three:
// the beat (0, 1 or 2) it starts on.
std::optional<long> TripleBarStart(const AudioFeatures& f, double origin, double period) {
  double byTwo[2] = {0, 0}, byThree[3] = {0, 0, 0}, total = 0;
  long beats = 0;
  for (; origin + static_cast<double>(beats) * period < f.seconds; ++beats) {
    const size_t at = HopAt(f, origin + static_cast<double>(beats) * period);
    const double low = MaxOver(f.bassFlux, at >= 1 ? at - 1 : 0, at + 4);
    byTwo[beats % 2] += low;
    byThree[beats % 3] += low;
    total += low;
  }
  if (beats < kMinimumBarBeats || total <= 0) return std::nullopt;
  const double two = std::max(byTwo[0], byTwo[1]) / total;
  const long start = static_cast<long>(std::max_element(byThree, byThree + 3) - byThree);
  const double three = byThree[start] / total;
  // How far each stands above an even spread (1/2 and 1/3), as a share of the most it could.
  if ((three - 1.0 / 3) / (2.0 / 3) <= kTripleMargin + (two - 0.5) / 0.5) return std::nullopt;
  return start;
}

std::vector<SectionSpan> Sections(const AudioFeatures& f, const TimeGrid& grid, double lastBeat) {
  std::vector<double> blockDb;
  for (double b = 0; b < lastBeat; b += kBlockBeats) {
    size_t from = HopAt(f, grid.Seconds(b)), to = HopAt(f, grid.Seconds(b + kBlockBeats));
    double sum = 0;
    size_t n = 0;
    for (size_t h = from; h < to && h < f.loudness.size(); ++h, ++n) sum += f.loudness[h] * f.loudness[h];
    blockDb.push_back(Decibels(n ? std::sqrt(sum / n) : 0));
  }
  if (blockDb.empty()) blockDb.push_back(-60);
  std::vector<SectionSpan> sections;
  std::vector<double> sectionDb;
  for (size_t b = 0; b < blockDb.size(); ++b) {
    if (sections.empty() || std::fabs(blockDb[b] - sectionDb.back()) >= kSectionChangeDb) {
      sections.push_back({b * kBlockBeats, (b + 1) * kBlockBeats, 1});
      sectionDb.push_back(blockDb[b]);
    } else {
      sections.back().endBeat = (b + 1) * kBlockBeats;
    }
  }
  // Energy by loudness under the loudest section: within 2 dB full, within 5 dB middle, quieter is quiet.
  double loudest = *std::max_element(sectionDb.begin(), sectionDb.end());
  for (size_t s = 0; s < sections.size(); ++s) {
    double under = loudest - sectionDb[s];
    sections[s].energy = under <= 0.5 ? 3 : under <= 2.0 ? 2 : under <= 5.0 ? 1 : 0;
  }
  return sections;
}

}  // namespace

ChartSong HearMelody(const AudioFeatures& features, const TempoGrid& tempo, Difficulty difficulty) {
  const Shares shares = SharesFor(difficulty);
  const double period = tempo.Period();
  // Beat 0 at or before the song's start, so every note has a beat number of zero or more.
  const double origin = tempo.firstBeat - period * std::ceil(tempo.firstBeat / period);
  ChartSong song;
  song.grid = TimeGrid(tempo.bpm, 0.0, origin);
  auto beatOf = [&](double t) { return (t - origin) / period; };
  enum class Place { Beat, OffBeat, Sixteenth };
  // Where on the grid an onset that lies on it falls.
  auto placeOf = [&](double t) {
    const double beat = beatOf(t);
    const double fraction = beat - std::floor(beat);
    if (std::min(fraction, 1 - fraction) * period <= kGridTolerance) return Place::Beat;
    if (std::fabs(fraction - 0.5) * period <= kGridTolerance) return Place::OffBeat;
    return Place::Sixteenth;
  };

  // 1. Onsets on the grid, with the strength of their attack.
  std::vector<double> times, strengths;
  for (double onset : features.onsets) {
    double t = onset - kOnsetLead;
    if (t <= 0 || GridDistanceBeats(beatOf(t)) * period > kGridTolerance) continue;
    times.push_back(t);
    strengths.push_back(AttackStrength(features, t));
  }
  // 2. The confident ones: on a beat, or standing out on an off-beat eighth.
  std::vector<double> kept, strong(times.size());  // strong: the local 75th percentile of the attacks
  for (size_t i = 0; i < times.size(); ++i) {
    const Place place = placeOf(times[i]);
    const double share = place == Place::Beat      ? shares.beat
                         : place == Place::OffBeat ? shares.offBeat
                                                   : shares.sixteenth;
    strong[i] = LocalPercentile(times, strengths, i, 0.75);
    const double bar = std::min(share * strong[i], kEvenShare * LocalPercentile(times, strengths, i, 1.0));
    if (strengths[i] >= bar) kept.push_back(times[i]);
  }
  // 2b. The gaps between them.
  const double fillShare = FillShare(difficulty);
  std::vector<std::pair<double, double>> candidates;  // (strength over the local strong attacks, time)
  for (size_t i = 0; i < times.size(); ++i) {
    if (placeOf(times[i]) == Place::Sixteenth) continue;
    if (strong[i] <= 0 || strengths[i] < fillShare * strong[i]) continue;
    candidates.push_back({strengths[i] / strong[i], times[i]});
  }
  std::sort(candidates.begin(), candidates.end(), std::greater<>());
  std::sort(kept.begin(), kept.end());
  for (const auto& [ratio, t] : candidates) {
    auto it = std::lower_bound(kept.begin(), kept.end(), t);
    const double after = it == kept.end() ? 1e9 : *it - t;
    const double before = it == kept.begin() ? 1e9 : t - *(it - 1);
    if (std::min(after, before) < kFillSpacingBeats * period - kGridTolerance) continue;
    kept.insert(it, t);
  }
  if (kept.empty()) return song;

  // A bar of three (a waltz's bass and kick on one beat in three) has its main notes on its first and third beats.
  const std::optional<long> tripleBar = TripleBarStart(features, origin, period);
  auto mainBeat = [&](long beat) {
    if (!tripleBar) return beat % 2 == 0;
    const long inBar = ((beat - *tripleBar) % 3 + 3) % 3;
    return inBar != 1;
  };
  // 3. Notes: pitch, length, accents.
  for (size_t i = 0; i < kept.size(); ++i) {
    double t = kept[i];
    double next = i + 1 < kept.size() ? kept[i + 1] : std::min(features.seconds, t + 2.0);
    MelodyNote note;
    note.beat = beatOf(t);
    note.key = KeyOf(features, t, next);
    note.length = HeldSeconds(features, t, next, note.key) / period;
    double fraction = note.beat - std::floor(note.beat);
    bool onBeat = fraction < 0.1 || fraction > 0.9;
    long beatIndex = std::lround(note.beat);
    note.strong = (onBeat && mainBeat(beatIndex)) || note.length >= 1.0;
    note.syncopated = !onBeat && std::floor(note.beat + note.length) > std::floor(note.beat);
    song.melody.push_back(note);
  }
  // 4. Fast runs: a stretch of quick notes that climbs or falls.
  int runs = 0;
  for (size_t i = 0; i < song.melody.size();) {
    size_t k = i;
    while (k + 1 < song.melody.size() && song.melody[k + 1].beat - song.melody[k].beat <= kRunGapBeats &&
           (song.melody[k + 1].beat - song.melody[k].beat) * period <= kRunGapSeconds) {
      ++k;
    }
    if (static_cast<int>(k - i + 1) >= kRunNotes && song.melody[k].key != song.melody[i].key) {
      for (size_t j = i; j <= k; ++j) song.melody[j].run = runs;
      ++runs;
    }
    i = k + 1;
  }
  // 5. Sections and phrases.
  song.finalBeat = song.melody.back().beat;
  song.sections = Sections(features, song.grid, song.finalBeat + 1);
  int phrase = 0;
  double phraseStart = song.melody.front().beat;
  size_t section = 0;
  for (size_t i = 0; i < song.melody.size(); ++i) {
    MelodyNote& note = song.melody[i];
    size_t s = section;
    while (s + 1 < song.sections.size() && note.beat >= song.sections[s + 1].startBeat) ++s;
    bool rest = i > 0 && note.beat - song.melody[i - 1].beat >= kPhraseRestBeats;
    bool line = note.beat - phraseStart >= kPhraseBeats && song.melody[i].run < 0;
    if (i > 0 && (rest || line || s != section)) {
      ++phrase;
      phraseStart = std::floor(note.beat);
    }
    section = s;
    note.section = static_cast<int>(s);
    note.phrase = phrase;
  }
  return song;
}

}  // namespace pawbeat::charts
