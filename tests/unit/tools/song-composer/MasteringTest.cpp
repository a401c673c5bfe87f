#include <gtest/gtest.h>

#include <cmath>

#include "Limiter.h"
#include "Mastering.h"

namespace {

using namespace songcomposer;

constexpr int kRate = 44100;

// Two seconds of a quiet 220 Hz bed with a loud 997 Hz burst (sample-rate-unfriendly, so its true peak sits
// between samples) from 0.8 s to 1.0 s.
StereoBuffer BedWithBurst(double burstAmplitude) {
  StereoBuffer b;
  for (int i = 0; i < 2 * kRate; ++i) {
    double t = static_cast<double>(i) / kRate;
    double v = 0.05 * std::sin(2 * M_PI * 220 * t);
    if (t >= 0.8 && t < 1.0) v += burstAmplitude * std::sin(2 * M_PI * 997 * t + 0.7);
    b.left.push_back(static_cast<float>(v));
    b.right.push_back(static_cast<float>(v * 0.9));
  }
  return b;
}

// A limiter turns the mix down around a peak instead of bending it: the burst keeps its shape (output and input
// in a constant ratio inside it), the true peak ends under the ceiling, and the bed far from the burst is
// untouched.
TEST(LimiterTest, TurnsDownAroundPeaksWithoutClipping) {
  StereoBuffer in = BedWithBurst(1.6);
  StereoBuffer out = in;
  LimiterSettings settings;
  LimitTruePeak(out, kRate, settings);
  EXPECT_LE(MeasureLoudness(out, kRate, kTruePeak).truePeak, settings.ceilingDb + 0.05);
  const int mid = static_cast<int>(0.9 * kRate);
  double ratio = out.left[mid] / in.left[mid];
  for (int i = mid - 200; i < mid + 200; ++i) {
    if (std::fabs(in.left[i]) > 0.5) {
      EXPECT_NEAR(out.left[i] / in.left[i], ratio, 0.01) << "sample " << i;
    }
  }
  EXPECT_LT(ratio, 0.6);
  for (int i : {1000, static_cast<int>(0.7 * kRate), static_cast<int>(1.6 * kRate)}) {
    EXPECT_NEAR(out.left[i], in.left[i], 1e-7) << "sample " << i;
  }
}

// Mastering reaches the loudness target from far above and far below it, under the ceiling.
TEST(MasteringTest, ReachesTheTargetFromAnyLevel) {
  for (double amplitude : {0.02, 0.3, 3.0}) {
    SCOPED_TRACE(amplitude);
    StereoBuffer b = BedWithBurst(1.0);
    for (float& v : b.left) v *= static_cast<float>(amplitude);
    for (float& v : b.right) v *= static_cast<float>(amplitude);
    Master(b, kRate, false);
    LoudnessFigures f = MeasureLoudness(b, kRate, kIntegrated | kTruePeak);
    EXPECT_NEAR(f.integrated, kTargetLoudness, 0.2);
    EXPECT_LE(f.truePeak, kPeakCeiling + 0.05);
  }
}

}  // namespace
