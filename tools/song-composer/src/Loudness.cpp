/*
 * Interleaves a stereo buffer chunk by chunk into one libebur128 state, then reads back the
 * figures asked for. The mode bits set what the library accumulates, so they must be complete
 * before the first frames go in. Figures not asked for, or whose reading fails, keep their
 * defaults.
 */
#include "Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace songcomposer {
namespace {

struct StateDeleter {
  // ebur128_destroy also nulls the pointer it is given, so it gets the address of the local copy.
  void operator()(ebur128_state* s) const { ebur128_destroy(&s); }
};

// Silence can read as minus infinity, which would spoil later arithmetic on levels.
double Finite(double v, double floor) { return std::isfinite(v) ? std::max(v, floor) : floor; }

}  // namespace

LoudnessFigures MeasureLoudness(const StereoBuffer& audio, int sampleRate, int parts) {
  LoudnessFigures figures;
  int mode = 0;
  if (parts & kIntegrated) mode |= EBUR128_MODE_I;
  if (parts & kRange) mode |= EBUR128_MODE_LRA;
  if (parts & kMomentary) mode |= EBUR128_MODE_M;
  if (parts & kTruePeak) mode |= EBUR128_MODE_TRUE_PEAK;
  std::unique_ptr<ebur128_state, StateDeleter> st(ebur128_init(2, static_cast<unsigned long>(sampleRate), mode));
  if (!st) return figures;
  // Momentary loudness is read every 10 ms; the other figures need no reading in between.
  const size_t chunk = (parts & kMomentary) ? static_cast<size_t>(sampleRate / 100) : 16384;
  std::vector<float> interleaved(chunk * 2);
  double loudest = -HUGE_VAL;
  for (size_t start = 0; start < audio.Frames(); start += chunk) {
    size_t n = std::min(chunk, audio.Frames() - start);
    for (size_t i = 0; i < n; ++i) {
      interleaved[2 * i] = audio.left[start + i];
      interleaved[2 * i + 1] = audio.right[start + i];
    }
    ebur128_add_frames_float(st.get(), interleaved.data(), n);
    if (parts & kMomentary) {
      // Each reading looks back 400 ms, so 10 ms steps overlap and a short burst is not split
      // between two windows.
      double m = -HUGE_VAL;
      if (ebur128_loudness_momentary(st.get(), &m) == EBUR128_SUCCESS && std::isfinite(m))
        loudest = std::max(loudest, m);
    }
  }
  double v = -HUGE_VAL;
  if ((parts & kIntegrated) && ebur128_loudness_global(st.get(), &v) == EBUR128_SUCCESS)
    figures.integrated = Finite(v, -70);
  if ((parts & kRange) && ebur128_loudness_range(st.get(), &v) == EBUR128_SUCCESS) figures.range = Finite(v, 0);
  if (parts & kMomentary) figures.maxMomentary = Finite(loudest, -70);
  if (parts & kTruePeak) {
    double peak = 0, p = 0;
    for (unsigned c = 0; c < 2; ++c) {
      if (ebur128_true_peak(st.get(), c, &p) == EBUR128_SUCCESS) peak = std::max(peak, p);
    }
    // A peak of 0.5 gives about -6.02; all-zero audio gives log10(0), minus infinity, which
    // becomes -70.
    figures.truePeak = Finite(20.0 * std::log10(peak), -70);
  }
  return figures;
}

}  // namespace songcomposer
