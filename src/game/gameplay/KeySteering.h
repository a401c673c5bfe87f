#pragma once
// Steering without a drag: Left/Right or A/D (and a controller's d-pad) held move the ball sideways, starting at
// once and gathering speed, so a tap nudges it and a held key crosses the track in time for the next landing;
// letting go stops it where it is. A controller's left stick instead puts the ball at the stick's position across
// the track (centre to centre, full tilt to the bound), closing on it quickly rather than jumping there. The
// stick leads from the moment it leaves its dead zone until a key or a drag steers again.

#include "game/gameplay/SteeringReach.h"

namespace engine {
class Input;
}

namespace pawbeat {

class KeySteering {
 public:
  // Speeds in track units per second of the game clock. A chart never asks for more than
  // reach::kMaxNeededSidewaysSpeed sideways to land perfectly; a held key starts at that speed and gathers more,
  // so it reaches every tile in time (KeySteeringTest checks every move of every shipped chart).
  static constexpr float kStartSpeed = 3.0f;
  static constexpr float kAcceleration = 60.0f;
  static constexpr float kMaxSpeed = 14.0f;
  static constexpr float kStickDeadZone = 0.2f;
  static constexpr float kStickSpeed = 16.0f;
  static_assert(kStartSpeed >= reach::kMaxNeededSidewaysSpeed, "a held key must keep up with the charts from rest");

  // The distance a key held from rest moves the ball in `seconds`.
  static float HeldDistance(float seconds);
  // The stick's x past its dead zone, rescaled to -1 .. 1 (0 inside it).
  static float StickPosition(float rawX);

  // Moves the ball's x for one frame of `dt` seconds within ±bound; returns the new x. `dragging` says a drag
  // steers this frame too (the keys then add to it and the stick gives way).
  float Step(const engine::Input& input, float x, float dt, float bound, bool dragging);
  // Forgets the speed and the stick's lead (a new run, a pause).
  void Reset();
  bool StickLeads() const { return stickLeads_; }

 private:
  float speed_ = 0.0f;
  int direction_ = 0;
  bool stickLeads_ = false;
};

}  // namespace pawbeat
