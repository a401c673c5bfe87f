#include "game/gameplay/MovePath.h"

#include <cmath>

namespace pawbeat {
namespace {

// A position past a bound folds back inside, as if it had bounced off that bound.
float Fold(float x, float limit) { return x > 0.0f ? 2.0f * limit - x : -(2.0f * limit + x); }

}  // namespace

MovePathPlace PlaceOnMovePath(float p, float d, int directionSign, float limit) {
  if (directionSign == -1) {
    if (d <= p + limit) return {p - d, +1};
    MovePathPlace place{p + d - 2.0f * (p + limit), -1};
    if (std::fabs(place.x) > limit) place = {Fold(place.x, limit), +1};
    return place;
  }
  if (d <= limit - p) return {p + d, -1};
  MovePathPlace place{p - d + 2.0f * (limit - p), +1};
  if (std::fabs(place.x) > limit) place = {Fold(place.x, limit), -1};
  return place;
}

}  // namespace pawbeat
