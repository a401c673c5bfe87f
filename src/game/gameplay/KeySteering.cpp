#include "game/gameplay/KeySteering.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Input.h"

namespace pawbeat {
namespace {

int HeldDirection(const engine::Input& input) {
  const bool left = input.KeyHeld(engine::Key::Left) || input.KeyHeld(engine::Key::A);
  const bool right = input.KeyHeld(engine::Key::Right) || input.KeyHeld(engine::Key::D);
  return (right ? 1 : 0) - (left ? 1 : 0);  // both held: neither wins
}

}  // namespace

float KeySteering::HeldDistance(float seconds) {
  if (seconds <= 0.0f) return 0.0f;
  const float rampTime = (kMaxSpeed - kStartSpeed) / kAcceleration;
  const float ramp = std::min(seconds, rampTime);
  const float distance = kStartSpeed * ramp + 0.5f * kAcceleration * ramp * ramp;
  return distance + kMaxSpeed * std::max(0.0f, seconds - rampTime);
}

float KeySteering::StickPosition(float rawX) {
  const float magnitude = std::fabs(rawX);
  if (magnitude <= kStickDeadZone) return 0.0f;
  const float scaled = std::min(1.0f, (magnitude - kStickDeadZone) / (1.0f - kStickDeadZone));
  return rawX < 0.0f ? -scaled : scaled;
}

float KeySteering::Step(const engine::Input& input, float x, float dt, float bound, bool dragging) {
  const int direction = HeldDirection(input);
  // A key, a drag or the controller going away ends the stick's lead; the ball stays where it is.
  if (direction != 0 || dragging || input.ControllerCount() == 0) stickLeads_ = false;
  if (input.ControllerCount() > 0 && StickPosition(input.StickX()) != 0.0f && !dragging) stickLeads_ = true;

  if (direction == 0) {
    speed_ = 0.0f;
    direction_ = 0;
  } else {
    // Turning round starts again from the start speed: momentum would carry the ball past the tile.
    if (direction != direction_) speed_ = kStartSpeed;
    direction_ = direction;
    // The distance of the ramp over the frame, so a frame's step does not depend on the frame rate.
    const float next = std::min(kMaxSpeed, speed_ + kAcceleration * dt);
    x += direction * 0.5f * (speed_ + next) * dt;
    speed_ = next;
  }
  if (stickLeads_ && direction == 0) {
    const float target = StickPosition(input.StickX()) * bound;
    const float reach = kStickSpeed * dt;
    x += std::clamp(target - x, -reach, reach);
  }
  return std::clamp(x, -bound, bound);
}

void KeySteering::Reset() {
  speed_ = 0.0f;
  direction_ = 0;
  stickLeads_ = false;
}

}  // namespace pawbeat
