#pragma once
// EBU R128 measurements of a stereo float mix (libebur128): integrated loudness, loudness range, the loudest
// momentary (400 ms) window, and the true peak (4x oversampled). Loudness in LUFS, peaks in dBTP.

#include <cstddef>
#include <vector>

namespace songcomposer {

struct StereoBuffer {
  std::vector<float> left, right;
  size_t Frames() const { return left.size(); }
};

struct LoudnessFigures {
  double integrated = -70;    // LUFS; -70 for silence
  double range = 0;           // LU
  double maxMomentary = -70;  // LUFS
  double truePeak = -70;      // dBTP
};

enum LoudnessParts { kIntegrated = 1, kRange = 2, kMomentary = 4, kTruePeak = 8 };

// Only the parts asked for are measured (true peak and range are the costly ones).
LoudnessFigures MeasureLoudness(const StereoBuffer& audio, int sampleRate, int parts);

}  // namespace songcomposer
