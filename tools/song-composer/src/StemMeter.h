#pragma once
// Per-stem loudness while rendering: each stem's K-weighted power (the ear curve of EBU R128) summed over
// 10 ms bins, kept instead of the stem itself so a song's six stems cost a few kilobytes, not gigabytes.

#include <vector>

namespace songcomposer {

constexpr double kBinSeconds = 0.01;

class StemMeter {
 public:
  explicit StemMeter(int sampleRate);
  void Add(const float* left, const float* right, int frames);
  // Power (mean square, K-weighted, both channels) over [from, to) seconds, in dB; -120 for silence.
  double LevelDb(double from, double to) const;

 private:
  struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double Run(double x) {
      double y = b0 * x + z1;
      z1 = b1 * x - a1 * y + z2;
      z2 = b2 * x - a2 * y;
      return y;
    }
  };
  Biquad shelf_[2], highPass_[2];
  int binFrames_;
  int inBin_ = 0;
  double sum_ = 0;
  std::vector<float> bins_;
};

}  // namespace songcomposer
