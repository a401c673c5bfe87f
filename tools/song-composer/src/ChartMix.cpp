/*
 * Keeps the lead clear of the band at the charted moments, working first on notes, then on stems,
 * then on the finished mix. The note edits are only heard if they happen before the stems are
 * rendered. The mixing step measures the lead against the other stems, picks one gain for the
 * whole lead and dips the band where that is not enough. The section ride scales lead and band
 * alike, so it leaves their margins as they are.
 */
#include "ChartMix.h"

#include <algorithm>
#include <cmath>

namespace songcomposer {
namespace {

constexpr double kWindowBefore = 0.005, kWindowAfter = 0.125;  // where a landing's note is heard
constexpr double kWantedMedianDb = 3.0;                        // the lead's usual lead over the band
constexpr double kMaxLeadGainDb = 9.0;
constexpr double kOnTopDb = 1.0;  // ducking aims a little above 0 dB
constexpr double kMaxDuckDb = 8.0;
constexpr double kRunDuckDb = 10.0;
constexpr double kDuckAttack = 0.015, kDuckRelease = 0.12;

// Sorts its own copy, because the caller's margins must stay matched index for index with their
// times. An even count gives the upper middle value: -4, -2, 1, 3 gives 1.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

void ArticulateChartedNotes(Composition& c, const std::vector<double>& charted) {
  // The pointers stay valid because no note is added or removed here, and the order holds because
  // only velocity and length change.
  std::vector<NoteEvent*> lead;
  for (NoteEvent& n : c.notes) {
    if (n.channel == kLeadChannel) lead.push_back(&n);
  }
  std::stable_sort(lead.begin(), lead.end(), [](const NoteEvent* a, const NoteEvent* b) { return a->beat < b->beat; });
  const double gapBeats = 0.04 / c.grid.SecondsPerBeat();
  for (double t : charted) {
    auto it = std::lower_bound(lead.begin(), lead.end(), t - 0.005,
                               [&c](const NoteEvent* n, double at) { return c.grid.Seconds(n->beat) < at; });
    if (it == lead.end() || std::fabs(c.grid.Seconds((*it)->beat) - t) > 0.005) continue;
    (*it)->velocity = std::max((*it)->velocity, 116);
    for (auto before = lead.begin(); before != it; ++before) {  // every lead note still sounding at its start
      NoteEvent& b = **before;
      double latest = (*it)->beat - gapBeats;
      // With beats of 0.5 s the gap is 0.08 beats, so a one-beat note at beat 1 is cut to 0.92
      // before a charted note at beat 2. Notes starting inside the gap keep their length.
      if (b.beat + b.length > latest && b.beat < latest) b.length = std::max(0.05, latest - b.beat);
    }
  }
}

void RideSections(const Composition& c, int sampleRate, StereoBuffer& mix) {
  static const double kEnergyDb[4] = {-5.0, -2.5, -1.0, 0.0};
  constexpr double kCrossfade = 0.3;
  auto levelOf = [](int energy) { return kEnergyDb[std::clamp(energy, 0, 3)]; };
  for (size_t s = 0; s < mix.Frames(); ++s) {
    double t = static_cast<double>(s) / sampleRate;
    // Needs at least one section. Samples after the last section's end keep that section's level.
    size_t k = 0;
    while (k + 1 < c.sections.size() && t >= c.grid.Seconds(c.sections[k].endBeat)) ++k;
    double db = levelOf(c.sections[k].energy);
    if (k > 0) {  // fade in from the section before over the first moments of this one
      double into = t - c.grid.Seconds(c.sections[k].startBeat);
      // From energy 0 to 3 the level starts at -5 dB, passes -2.5 dB after 0.15 s and reaches 0 dB
      // at 0.3 s, so there is no jump at the boundary.
      if (into < kCrossfade) db += (levelOf(c.sections[k - 1].energy) - db) * (1.0 - into / kCrossfade);
    }
    auto g = static_cast<float>(std::pow(10.0, db / 20.0));
    mix.left[s] *= g;
    mix.right[s] *= g;
  }
}

MixReport MixForChart(const Stems& stems, const std::vector<double>& charted, const std::vector<Span>& runs,
                      int sampleRate, StereoBuffer& out) {
  MixReport report;
  std::vector<double> times, margins;
  for (double t : charted) {
    double lead = stems.leadMeter.LevelDb(t - kWindowBefore, t + kWindowAfter);
    if (lead < -100) continue;  // nothing of the lead here (the closing ring): nothing to measure
    double loudest = -120;
    for (const StemMeter& m : stems.others) loudest = std::max(loudest, m.LevelDb(t - kWindowBefore, t + kWindowAfter));
    times.push_back(t);
    margins.push_back(lead - loudest);
  }
  report.moments = static_cast<int>(times.size());
  // The lead is never turned down. A median margin of -2 dB gives 5 dB of gain, -8 dB would ask
  // for 11 and gets 9, and with nothing measured the gain is 3.
  double leadGain = std::clamp(kWantedMedianDb - Median(margins), 0.0, kMaxLeadGainDb);
  report.leadGainDb = leadGain;

  // The band's gain in dB, per sample: the deepest dip any charted moment asks for there.
  const size_t frames = stems.lead.Frames();
  std::vector<float> duck(frames, 0.0f);
  auto dipBetween = [&](double hold, double until, double dip) {
    double from = hold - kDuckAttack, end = until + kDuckRelease;
    auto first = static_cast<size_t>(std::max(0.0, from * sampleRate));
    auto last = std::min(frames, static_cast<size_t>(end * sampleRate) + 1);
    for (size_t s = first; s < last; ++s) {
      double t = static_cast<double>(s) / sampleRate;
      double shape = t < hold ? (t - from) / kDuckAttack : t <= until ? 1.0 : 1.0 - (t - until) / kDuckRelease;
      // Taking the deeper dip instead of the sum keeps overlapping windows from adding up past
      // their caps.
      duck[s] = std::max(duck[s], static_cast<float>(dip * std::clamp(shape, 0.0, 1.0)));
    }
  };
  std::vector<double> after;
  for (size_t i = 0; i < times.size(); ++i) {
    // With 5 dB of lead gain, a margin of -7 asks for a 3 dB dip and ends at +1; a margin of -15
    // asks for 11, gets 8 and stays at -2.
    double dip = std::min(kMaxDuckDb, kOnTopDb - margins[i] - leadGain);
    after.push_back(margins[i] + leadGain + std::max(0.0, dip));
    if (dip <= 0) continue;
    report.maxDuckDb = std::max(report.maxDuckDb, dip);
    dipBetween(times[i] - kWindowBefore, times[i] + kWindowAfter, dip);
  }
  // Run dips are not counted in the report's figures.
  for (const Span& run : runs) dipBetween(run.from - kWindowBefore, run.to, kRunDuckDb);
  if (!after.empty()) {
    report.medianMarginDb = Median(after);
    report.minMarginDb = *std::min_element(after.begin(), after.end());
    auto onTop = std::count_if(after.begin(), after.end(), [](double m) { return m >= 0.0; });
    report.shareOnTop = static_cast<double>(onTop) / static_cast<double>(after.size());
  }

  const float lead = static_cast<float>(std::pow(10.0, leadGain / 20.0));
  out.left.resize(frames);
  out.right.resize(frames);
  // The band stem must have at least as many frames as the lead, whose length sets the output's.
  for (size_t s = 0; s < frames; ++s) {
    float band = duck[s] > 0 ? static_cast<float>(std::pow(10.0, -duck[s] / 20.0)) : 1.0f;
    out.left[s] = stems.lead.left[s] * lead + stems.band.left[s] * band;
    out.right[s] = stems.lead.right[s] * lead + stems.band.right[s] * band;
  }
  return report;
}

}  // namespace songcomposer
