/*
 * Restores the changeable tuning values; the numbers repeat the header's initialisers.
 */
#include "game/core/Common.h"

namespace pawbeat {

void Common::Reset() {
  MaxDistance = 5000.0f;
  HidePos = {5000.0f, 5000.0f, 5000.0f};
  Gravity = 10.0f;
  OriginSpeed = 10.0f;
  DisTime = 3.0f;
  GoldNear = 0.5f;
}

}  // namespace pawbeat
