/*
 * Builds the click track and turns taps on it into an offset. ClickTime ties the two halves
 * together: it places the clicks in the samples and is what Tap measures against, so both must
 * keep using it. Taps collect until there are enough or Reset empties them, and Result can be read
 * at any point. A positive offset means the tap came after its click.
 */
#include "game/presentation/OffsetCalibration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pawbeat {
namespace {

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle
// pair: 10, 20, 40, 90 gives 30.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

}  // namespace

engine::AudioClipPtr OffsetCalibration::ClickTrack() {
  const int clicks = kLeadIn + kBeats;
  // 20 clicks put the last one at 10 s, so the clip lasts 10.5 s, or 463050 stereo frames.
  const double seconds = ClickTime(clicks - 1) + kBeatSeconds;
  const auto frames = static_cast<int64_t>(std::llround(seconds * kSampleRate));
  std::vector<int16_t> samples(static_cast<size_t>(frames * 2), 0);
  // 25 ms of a decaying 2 kHz tone, its loudest sample first so the click is heard exactly on its time; the
  // counted clicks a little higher than the lead-in ones.
  const int length = kSampleRate / 40;
  for (int c = 0; c < clicks; ++c) {
    const auto start = static_cast<int64_t>(std::llround(ClickTime(c) * kSampleRate));
    const double pitch = c < kLeadIn ? 1500.0 : 2000.0;
    for (int i = 0; i < length && start + i < frames; ++i) {
      // Falls to about e^-5, under 1 %, by the end of the click, so cutting it off there makes no
      // audible step.
      const double envelope = std::exp(-static_cast<double>(i) / (length / 5.0));
      const double wave = std::cos(2.0 * M_PI * pitch * i / kSampleRate);
      const auto v = static_cast<int16_t>(std::lround(26000.0 * envelope * wave));
      samples[static_cast<size_t>((start + i) * 2)] = v;
      samples[static_cast<size_t>((start + i) * 2 + 1)] = v;
    }
  }
  return engine::AudioClip::FromSamples(std::move(samples), kSampleRate, 2, "calibration clicks");
}

bool OffsetCalibration::Tap(double songTime) {
  if (Done()) return false;
  // Inverts ClickTime. A tap at 2.54 s gives 5.08, rounds to 5 and becomes click 4, the first
  // counted one, 40 ms late; a tap at 2.2 s lands on click 3, a lead-in, and is refused. Two taps
  // near the same click both count.
  const int nearest = static_cast<int>(std::lround(songTime / kBeatSeconds)) - 1;
  if (nearest < kLeadIn || nearest >= kLeadIn + kBeats) return false;
  offsetsMs_.push_back((songTime - ClickTime(nearest)) * 1000.0);
  return true;
}

// Medians keep one stray tap from pulling the result: offsets 20, 30 and 100 give a median of 30,
// deviations 10, 0 and 70, and a spread of 10. Without taps everything stays zero.
OffsetCalibration::Summary OffsetCalibration::Result() const {
  Summary summary;
  summary.taps = Taps();
  if (offsetsMs_.empty()) return summary;
  summary.medianMs = Median(offsetsMs_);
  std::vector<double> deviations;
  for (double offset : offsetsMs_) deviations.push_back(std::fabs(offset - summary.medianMs));
  summary.spreadMs = Median(deviations);
  summary.suggestedMs = static_cast<int>(std::lround(summary.medianMs));
  return summary;
}

}  // namespace pawbeat
