#include "Limiter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace songcomposer {
namespace {

constexpr int kHalfTaps = 8;  // sinc interpolation over 16 samples

using Phase = std::array<float, 2 * kHalfTaps>;

// Windowed-sinc taps for the points a quarter, a half and three quarters of the way to the next sample.
const std::array<Phase, 3>& Phases() {
  static const std::array<Phase, 3> phases = [] {
    std::array<Phase, 3> p{};
    for (int q = 1; q <= 3; ++q) {
      double f = q / 4.0;
      for (int k = -kHalfTaps + 1; k <= kHalfTaps; ++k) {
        double t = f - k;
        double sinc = std::sin(M_PI * t) / (M_PI * t);
        double window = 0.5 + 0.5 * std::cos(M_PI * t / kHalfTaps);
        p[static_cast<size_t>(q - 1)][static_cast<size_t>(k + kHalfTaps - 1)] = static_cast<float>(sinc * window);
      }
    }
    return p;
  }();
  return phases;
}

void PeakOf(const std::vector<float>& x, std::vector<float>& peak) {
  const auto& phases = Phases();
  const long n = static_cast<long>(x.size());
  for (long i = 0; i < n; ++i) {
    float best = std::fabs(x[static_cast<size_t>(i)]);
    if (i >= kHalfTaps - 1 && i + kHalfTaps < n) {
      const float* base = x.data() + i - kHalfTaps + 1;
      for (const Phase& taps : phases) {
        float y = 0;
        for (int k = 0; k < 2 * kHalfTaps; ++k) y += base[k] * taps[static_cast<size_t>(k)];
        best = std::max(best, std::fabs(y));
      }
    }
    peak[static_cast<size_t>(i)] = std::max(peak[static_cast<size_t>(i)], best);
  }
}

}  // namespace

std::vector<float> TruePeakEnvelope(const StereoBuffer& audio) {
  std::vector<float> peak(audio.Frames(), 0.0f);
  PeakOf(audio.left, peak);
  PeakOf(audio.right, peak);
  return peak;
}

void LimitTruePeak(StereoBuffer& audio, int sampleRate, const LimiterSettings& settings) {
  const size_t n = audio.Frames();
  if (n == 0) return;
  const float ceiling = static_cast<float>(std::pow(10.0, settings.ceilingDb / 20.0));
  std::vector<float> peak = TruePeakEnvelope(audio);
  // Needed gain per sample, then its minimum over the look-ahead window that starts there.
  const size_t window = std::max<size_t>(1, static_cast<size_t>(settings.lookAheadSeconds * sampleRate));
  std::vector<float> need(n);
  for (size_t i = 0; i < n; ++i) need[i] = peak[i] > ceiling ? ceiling / peak[i] : 1.0f;
  std::vector<float> ahead(n);
  std::deque<size_t> mins;  // indices with rising need values: the window's minimum at the front
  for (size_t j = n; j-- > 0;) {
    while (!mins.empty() && need[mins.back()] >= need[j]) mins.pop_back();
    mins.push_back(j);
    while (mins.front() >= j + window) mins.pop_front();
    ahead[j] = need[mins.front()];
  }
  // Slow recovery: the gain may only rise by the release rate; it may fall at once (the average below smooths it).
  const float release = static_cast<float>(1.0 - std::exp(-1.0 / (settings.releaseSeconds * sampleRate)));
  for (size_t j = 1; j < n; ++j) ahead[j] = std::min(ahead[j], ahead[j - 1] + (1.0f - ahead[j - 1]) * release);
  // Averaging the last `window` minima: each of them already covers sample i, so the result never exceeds need[i].
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    sum += ahead[i];
    if (i >= window) sum -= ahead[i - window];
    double count = static_cast<double>(std::min(i + 1, window));
    float g = static_cast<float>(sum / count);
    audio.left[i] *= g;
    audio.right[i] *= g;
  }
}

}  // namespace songcomposer
