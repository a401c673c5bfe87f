#pragma once
// Convenience tweens of a Transform. Each one uses the transform's address as its target, so
// KillTweens(transform) (or TweenManager::Kill(&transform)) ends them all. A transform must not be destroyed
// while its tweens run: kill them first.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

enum class TweenSpace {
  World,  // about the world's axes
  Self,   // about the transform's own axes
};

// World position, all axes or one.
Tween TweenPosition(Transform& transform, const glm::vec3& end, float seconds,
                    TweenManager& tweens = TweenManager::Main());
Tween TweenPositionX(Transform& transform, float end, float seconds, TweenManager& tweens = TweenManager::Main());
Tween TweenPositionY(Transform& transform, float end, float seconds, TweenManager& tweens = TweenManager::Main());
Tween TweenPositionZ(Transform& transform, float end, float seconds, TweenManager& tweens = TweenManager::Main());

// Position relative to the parent, all axes or one.
Tween TweenLocalPosition(Transform& transform, const glm::vec3& end, float seconds,
                         TweenManager& tweens = TweenManager::Main());
Tween TweenLocalPositionX(Transform& transform, float end, float seconds, TweenManager& tweens = TweenManager::Main());
Tween TweenLocalPositionY(Transform& transform, float end, float seconds, TweenManager& tweens = TweenManager::Main());
Tween TweenLocalPositionZ(Transform& transform, float end, float seconds, TweenManager& tweens = TweenManager::Main());

// Rotation along the shorter arc to `end` (world or local), or to Euler degrees (Z, X, Y order).
Tween TweenRotation(Transform& transform, const glm::quat& end, float seconds,
                    TweenManager& tweens = TweenManager::Main());
Tween TweenRotation(Transform& transform, const glm::vec3& endDegrees, float seconds,
                    TweenManager& tweens = TweenManager::Main());
Tween TweenLocalRotation(Transform& transform, const glm::quat& end, float seconds,
                         TweenManager& tweens = TweenManager::Main());
Tween TweenLocalRotation(Transform& transform, const glm::vec3& endDegrees, float seconds,
                         TweenManager& tweens = TweenManager::Main());
// Turns by `degrees` about `axis` on top of the rotation it has when the tween starts; any angle, several full
// turns included. Restarting loops turn from that same start each pass, so an endless full turn spins smoothly.
// An axis of zero length gives an error line and no tween.
Tween TweenRotateBy(Transform& transform, const glm::vec3& axis, float degrees, float seconds,
                    TweenSpace space = TweenSpace::World, TweenManager& tweens = TweenManager::Main());

// Local scale, all axes, uniform, or one.
Tween TweenScale(Transform& transform, const glm::vec3& end, float seconds,
                 TweenManager& tweens = TweenManager::Main());
Tween TweenScale(Transform& transform, float end, float seconds, TweenManager& tweens = TweenManager::Main());
Tween TweenScaleX(Transform& transform, float end, float seconds, TweenManager& tweens = TweenManager::Main());
Tween TweenScaleY(Transform& transform, float end, float seconds, TweenManager& tweens = TweenManager::Main());
Tween TweenScaleZ(Transform& transform, float end, float seconds, TweenManager& tweens = TweenManager::Main());

// Shakes the world or local position around where it stands when the shake starts.
Tween ShakePosition(Transform& transform, const ShakeSettings& settings, TweenManager& tweens = TweenManager::Main());
Tween ShakeLocalPosition(Transform& transform, const ShakeSettings& settings,
                         TweenManager& tweens = TweenManager::Main());

// Kills every top-level tween and sequence whose target is this transform; returns how many.
int KillTweens(Transform& transform, bool complete = false, TweenManager& tweens = TweenManager::Main());

}  // namespace engine
