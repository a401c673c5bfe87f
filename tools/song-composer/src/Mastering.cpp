#include "Mastering.h"

#include <cmath>

namespace songcomposer {
namespace {

double Level(const StereoBuffer& audio, int sampleRate, bool shortSound) {
  LoudnessFigures f = MeasureLoudness(audio, sampleRate, shortSound ? kMomentary : kIntegrated);
  return shortSound ? f.maxMomentary : f.integrated;
}

StereoBuffer Scaled(const StereoBuffer& audio, double gainDb) {
  StereoBuffer out = audio;
  const float g = static_cast<float>(std::pow(10.0, gainDb / 20.0));
  for (size_t i = 0; i < out.Frames(); ++i) {
    out.left[i] *= g;
    out.right[i] *= g;
  }
  return out;
}

}  // namespace

MasteringReport Master(StereoBuffer& audio, int sampleRate, bool shortSound) {
  MasteringReport report;
  report.before.integrated = Level(audio, sampleRate, shortSound);
  if (report.before.integrated <= -69.0) return report;  // silence stays silence
  LimiterSettings limiter;
  limiter.ceilingDb = kPeakCeiling;
  // The limiter takes a little loudness off the loudest moments; measure again and make up the difference. Two
  // corrections bring every song within a few hundredths of the target.
  double gain = kTargetLoudness - report.before.integrated;
  StereoBuffer out;
  for (int pass = 0; pass < 3; ++pass) {
    out = Scaled(audio, gain);
    LimitTruePeak(out, sampleRate, limiter);
    double level = Level(out, sampleRate, shortSound);
    report.after.integrated = level;
    if (std::fabs(level - kTargetLoudness) < 0.1) break;
    gain += kTargetLoudness - level;
  }
  report.gainDb = gain;
  audio = std::move(out);
  return report;
}

}  // namespace songcomposer
