/*
 * Measures the loudness of one stem as it streams past. Add filters both sides and stores the mean
 * power of each full bin, and LevelDb later averages those bins over a time range, so the audio
 * itself need not be kept.
 */
#include "StemMeter.h"

#include <algorithm>
#include <cmath>

namespace songcomposer {

StemMeter::StemMeter(int sampleRate) : binFrames_(static_cast<int>(std::lround(kBinSeconds * sampleRate))) {
  // The two K-weighting stages of ITU-R BS.1770 at this sample rate: a high shelf of +4 dB above 1.7 kHz and a
  // high-pass at 38 Hz.
  const double fs = sampleRate;
  {
    const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(M_PI * f0 / fs), vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    Biquad s{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    // Both sides share coefficients, but each keeps its own filter state.
    shelf_[0] = shelf_[1] = s;
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(M_PI * f0 / fs), a0 = 1.0 + k / q + k * k;
    Biquad h{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    highPass_[0] = highPass_[1] = h;
  }
}

void StemMeter::Add(const float* left, const float* right, int frames) {
  for (int i = 0; i < frames; ++i) {
    double l = highPass_[0].Run(shelf_[0].Run(left[i]));
    double r = highPass_[1].Run(shelf_[1].Run(right[i]));
    sum_ += l * l + r * r;
    // A partly filled bin carries over to the next call, so block sizes need not match the bin
    // size.
    if (++inBin_ == binFrames_) {
      bins_.push_back(static_cast<float>(sum_ / binFrames_));
      sum_ = 0;
      inBin_ = 0;
    }
  }
}

double StemMeter::LevelDb(double from, double to) const {
  // Rounds outwards to whole bins: 0.015 to 0.032 s reads bins 1, 2 and 3.
  auto a = static_cast<long>(std::floor(from / kBinSeconds)), b = static_cast<long>(std::ceil(to / kBinSeconds));
  a = std::clamp(a, 0L, static_cast<long>(bins_.size()));
  b = std::clamp(b, a, static_cast<long>(bins_.size()));
  // Covers ranges that are empty or lie beyond the recorded bins.
  if (a == b) return -120.0;
  double sum = 0;
  for (long i = a; i < b; ++i) sum += bins_[static_cast<size_t>(i)];
  double mean = sum / static_cast<double>(b - a);
  // 1e-12 is exactly -120 dB, so the floor joins smoothly and the logarithm never sees zero.
  return mean > 1e-12 ? 10.0 * std::log10(mean) : -120.0;
}

}  // namespace songcomposer
