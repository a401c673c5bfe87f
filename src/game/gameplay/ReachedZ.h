#pragma once
// Whether the ball reached `z` within `range`, or stepped across it between two frames: at a low frame rate a
// moving ball jumps over a narrow window in one frame.

#include <cmath>

namespace pawbeat {

inline bool ReachedZ(float ballZ, float previousZ, bool hasPrevious, float z, float range) {
  if (std::fabs(ballZ - z) <= range) return true;
  return hasPrevious && previousZ < z - range && ballZ > z + range;
}

}  // namespace pawbeat
