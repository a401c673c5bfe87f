/*
 * Builds tweens for a Transform by wrapping its getters and setters in closures and handing them
 * to a TweenManager. Whole vectors and rotations go to the manager directly, single axes go
 * through TweenVectorComponent, and TweenRotateBy tweens an angle instead of a rotation. The
 * tweens made here carry the transform's address as their target, which is what KillTweens passes
 * to find them. The closures hold the transform by reference, so it must stay alive and at the
 * same address for as long as a tween may still step.
 */
#include "engine/tween/TransformTweens.h"

#include <glm/geometric.hpp>
#include <memory>

#include "engine/base/Log.h"
#include "engine/tween/PropertyTweens.h"

namespace engine {
namespace {

// The closure reads the transform when it is called, not when it is made, so the caller of the
// getter sees the position of that moment.
std::function<glm::vec3()> WorldPosition(Transform& t) {
  return [&t] { return t.Position(); };
}
std::function<void(const glm::vec3&)> SetWorldPosition(Transform& t) {
  return [&t](const glm::vec3& v) { t.SetPosition(v); };
}
// The local pair works in the parent's space; a getter must be paired with the setter of the same
// space, or the value read would be written back as a different position.
std::function<glm::vec3()> LocalPosition(Transform& t) {
  return [&t] { return t.LocalPosition(); };
}
std::function<void(const glm::vec3&)> SetLocalPosition(Transform& t) {
  return [&t](const glm::vec3& v) { t.SetLocalPosition(v); };
}
std::function<glm::vec3()> LocalScale(Transform& t) {
  return [&t] { return t.LocalScale(); };
}
std::function<void(const glm::vec3&)> SetLocalScale(Transform& t) {
  return [&t](const glm::vec3& v) { t.SetLocalScale(v); };
}

}  // namespace

Tween TweenPosition(Transform& transform, const glm::vec3& end, float seconds, TweenManager& tweens) {
  return tweens.To<glm::vec3>(WorldPosition(transform), SetWorldPosition(transform), end, seconds, &transform);
}
// Index 0 picks x. Each step reads the whole world position, replaces x and writes it back, so
// tweens of y and z can run beside this one.
Tween TweenPositionX(Transform& transform, float end, float seconds, TweenManager& tweens) {
  return TweenVectorComponent<glm::vec3>(WorldPosition(transform), SetWorldPosition(transform), 0, end, seconds,
                                         &transform, tweens);
}
Tween TweenPositionY(Transform& transform, float end, float seconds, TweenManager& tweens) {
  return TweenVectorComponent<glm::vec3>(WorldPosition(transform), SetWorldPosition(transform), 1, end, seconds,
                                         &transform, tweens);
}
Tween TweenPositionZ(Transform& transform, float end, float seconds, TweenManager& tweens) {
  return TweenVectorComponent<glm::vec3>(WorldPosition(transform), SetWorldPosition(transform), 2, end, seconds,
                                         &transform, tweens);
}

Tween TweenLocalPosition(Transform& transform, const glm::vec3& end, float seconds, TweenManager& tweens) {
  return tweens.To<glm::vec3>(LocalPosition(transform), SetLocalPosition(transform), end, seconds, &transform);
}
// Moves along the parent's x axis, which differs from the world's x axis once the parent is
// rotated.
Tween TweenLocalPositionX(Transform& transform, float end, float seconds, TweenManager& tweens) {
  return TweenVectorComponent<glm::vec3>(LocalPosition(transform), SetLocalPosition(transform), 0, end, seconds,
                                         &transform, tweens);
}
Tween TweenLocalPositionY(Transform& transform, float end, float seconds, TweenManager& tweens) {
  return TweenVectorComponent<glm::vec3>(LocalPosition(transform), SetLocalPosition(transform), 1, end, seconds,
                                         &transform, tweens);
}
Tween TweenLocalPositionZ(Transform& transform, float end, float seconds, TweenManager& tweens) {
  return TweenVectorComponent<glm::vec3>(LocalPosition(transform), SetLocalPosition(transform), 2, end, seconds,
                                         &transform, tweens);
}

Tween TweenRotation(Transform& transform, const glm::quat& end, float seconds, TweenManager& tweens) {
  return tweens.To<glm::quat>([&transform] { return transform.Rotation(); },
                              [&transform](const glm::quat& q) { transform.SetRotation(q); }, end, seconds, &transform);
}
// The angles become one quaternion, which holds an orientation and not a number of turns: 360
// degrees ends where 0 does. Use TweenRotateBy for full turns.
Tween TweenRotation(Transform& transform, const glm::vec3& endDegrees, float seconds, TweenManager& tweens) {
  return TweenRotation(transform, QuatFromEulerDegrees(endDegrees), seconds, tweens);
}
Tween TweenLocalRotation(Transform& transform, const glm::quat& end, float seconds, TweenManager& tweens) {
  return tweens.To<glm::quat>([&transform] { return transform.LocalRotation(); },
                              [&transform](const glm::quat& q) { transform.SetLocalRotation(q); }, end, seconds,
                              &transform);
}
Tween TweenLocalRotation(Transform& transform, const glm::vec3& endDegrees, float seconds, TweenManager& tweens) {
  return TweenLocalRotation(transform, QuatFromEulerDegrees(endDegrees), seconds, tweens);
}

// Tweening the angle keeps turns of more than half a circle: 720 degrees passes through two full
// circles, and a negative angle turns the other way. Every step sets the rotation from the kept
// start, so rounding errors do not add up, and other changes to the rotation during the turn are
// overwritten.
Tween TweenRotateBy(Transform& transform, const glm::vec3& axis, float degrees, float seconds, TweenSpace space,
                    TweenManager& tweens) {
  // The angle is the tweened value; the rotation it turns from is read on the first step and kept.
  struct Turn {
    bool started = false;
    glm::quat from{1.0f, 0.0f, 0.0f, 0.0f};
  };
  // Written as a negated comparison so that a NaN length is refused too; normalizing a zero axis
  // would divide by zero. The caller gets a default Tween and nothing is handed to the manager.
  if (!(glm::length(axis) > 1e-6f)) {
    Log::Error("tween: a turn needs an axis of non-zero length");
    return Tween();
  }
  // std::function may copy the closure; the shared pointer makes the copies use the same starting
  // rotation.
  auto turn = std::make_shared<Turn>();
  const glm::vec3 unit = glm::normalize(axis);
  auto apply = [&transform, turn, unit, space](const float& angle) {
    // Reading here rather than at creation lets the turn start from wherever the transform stands
    // when the first value is applied.
    if (!turn->started) {
      turn->from = transform.Rotation();
      turn->started = true;
    }
    const glm::quat by = glm::angleAxis(glm::radians(angle), unit);
    // Multiplying on the left turns about the axis as seen in the world; on the right, about the
    // axis as carried by the starting rotation. Quaternion products do not commute, so the order
    // decides the result.
    transform.SetRotation(space == TweenSpace::World ? by * turn->from : turn->from * by);
  };
  return tweens.FromTo<float>(0.0f, degrees, seconds, std::move(apply), &transform);
}

Tween TweenScale(Transform& transform, const glm::vec3& end, float seconds, TweenManager& tweens) {
  return tweens.To<glm::vec3>(LocalScale(transform), SetLocalScale(transform), end, seconds, &transform);
}
// One number serves all three axes, so unequal scales end up equal: (1, 2, 3) with end 2 finishes
// at (2, 2, 2).
Tween TweenScale(Transform& transform, float end, float seconds, TweenManager& tweens) {
  return TweenScale(transform, glm::vec3(end), seconds, tweens);
}
Tween TweenScaleX(Transform& transform, float end, float seconds, TweenManager& tweens) {
  return TweenVectorComponent<glm::vec3>(LocalScale(transform), SetLocalScale(transform), 0, end, seconds, &transform,
                                         tweens);
}
Tween TweenScaleY(Transform& transform, float end, float seconds, TweenManager& tweens) {
  return TweenVectorComponent<glm::vec3>(LocalScale(transform), SetLocalScale(transform), 1, end, seconds, &transform,
                                         tweens);
}
Tween TweenScaleZ(Transform& transform, float end, float seconds, TweenManager& tweens) {
  return TweenVectorComponent<glm::vec3>(LocalScale(transform), SetLocalScale(transform), 2, end, seconds, &transform,
                                         tweens);
}

// Shakes around the world position, so a parent that moves meanwhile does not carry the shake
// along; ShakeLocalPosition stays relative to the parent.
Tween ShakePosition(Transform& transform, const ShakeSettings& settings, TweenManager& tweens) {
  return tweens.Shake(WorldPosition(transform), SetWorldPosition(transform), settings, &transform);
}
Tween ShakeLocalPosition(Transform& transform, const ShakeSettings& settings, TweenManager& tweens) {
  return tweens.Shake(LocalPosition(transform), SetLocalPosition(transform), settings, &transform);
}

// Takes in position, rotation, scale and shake tweens alike, since they share one target. Pass the
// manager that the tweens were made with.
int KillTweens(Transform& transform, bool complete, TweenManager& tweens) { return tweens.Kill(&transform, complete); }

}  // namespace engine
