#pragma once
// What a chart may ask of the player's finger, from the landing test and the steering rule. Header only: the
// song composer (which writes the charts) and the chart checks read the same numbers as the game.

namespace pawbeat::reach {

// A landing this close to the tile's centre is perfect.
constexpr float kPerfectRadius = 0.6f;
// A tile's collider is 1.6 wide and the ball's capsule has radius 0.3: a ball further than this from a tile's
// centre does not touch it.
constexpr float kTouchRadius = 0.8f + 0.3f;
// A long tile's collider is only 0.8 wide, and the ball must stay on it for the whole slide.
constexpr float kLongTouchRadius = 0.4f + 0.3f;
// The ball's sideways bound.
constexpr float kBallBound = 1.2f;

// The steering rule: the ball moves by sensitivity × finger travel ÷ 720 reference pixels (the screen's whole
// width). At the default sensitivity 3 a third of the screen's width moves the ball one unit.
constexpr float kDefaultSensitivity = 3.0f;
constexpr float kReferenceWidthPixels = 720.0f;
// A finger that has to stop on a mark, not flick, covers about one screen width a second without strain (on a
// 7 cm-wide phone that is a 2 cm drag in under 0.3 s).
constexpr float kComfortableDragPixelsPerSecond = 720.0f;
// So a chart never needs more than 3 units a second sideways to land perfectly.
constexpr float kMaxNeededSidewaysSpeed = kDefaultSensitivity * kComfortableDragPixelsPerSecond / kReferenceWidthPixels;

// The sideways speed a perfect landing needs: from where the ball is to within the perfect radius of the
// tile's centre, in the time the hop leaves for it.
inline float NeededSidewaysSpeed(float fromX, float tileX, float seconds) {
  float gap = (tileX > fromX ? tileX - fromX : fromX - tileX) - kPerfectRadius;
  if (gap <= 0.0f) return 0.0f;
  return seconds > 0.0f ? gap / seconds : 1e9f;
}

}  // namespace pawbeat::reach
