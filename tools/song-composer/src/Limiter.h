#pragma once
// A look-ahead peak limiter on the true (inter-sample) peak: the gain starts to come down a few milliseconds
// before a peak, reaches the needed reduction at the peak, and recovers slowly afterwards. Unlike a clipper it
// never bends the waveform, it only turns the whole mix down for a moment.

#include "Loudness.h"

namespace songcomposer {

struct LimiterSettings {
  double ceilingDb = -2.0;  // dBTP
  double lookAheadSeconds = 0.005;
  double releaseSeconds = 0.08;
};

void LimitTruePeak(StereoBuffer& audio, int sampleRate, const LimiterSettings& settings);

// The highest of each sample and its three 4x-oversampled neighbours towards the next sample, of both channels.
std::vector<float> TruePeakEnvelope(const StereoBuffer& audio);

}  // namespace songcomposer
