#pragma once
// Internal to the audio module: the clock of a source no device times, moved on by frame time × pitch (the
// virtual backend's sources, and the page's while the browser does not play them yet).

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// Each one-shot's clip seconds left, counted down by `step`; one that ran out is no longer heard.
inline void CountDownShots(std::vector<double>& shots, double step) {
  for (double& left : shots) left -= step;
  std::erase_if(shots, [](double left) { return left <= 0.0; });
}

// Moves a clip's position on by `step`; a looping clip wraps. True when a clip that does not loop reached its
// end: the position then stays at its length.
inline bool AdvanceClip(double& position, double step, double length, bool loop) {
  position += step;
  if (position < length) return false;
  if (loop && length > 0.0) {
    position = std::fmod(position, length);
    return false;
  }
  position = length;
  return true;
}

}  // namespace engine
