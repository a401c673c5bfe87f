/*
 * Answers capsule queries against the live colliders. Both kinds of query check the capsule once,
 * work out its axis and squared length once, and then use the same per-collider test, so a
 * single-target query agrees with a walk of the whole world. Hits come out in the list's order and
 * point to colliders the world does not own.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/OrderedLiveList.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleBoxGeometry.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

OrderedLiveList<BoxCollider>& World() {
  static OrderedLiveList<BoxCollider> colliders;
  return colliders;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Squared distance from a point to the segment: the cheap test that rules out boxes far from the capsule.
float PointSegmentDistanceSquared(const glm::vec3& point, const glm::vec3& a, const glm::vec3& ab, float length2) {
  // A zero-length segment takes t = 0, which avoids dividing by zero and measures from its single
  // point. Otherwise t is clamped to the ends: a at the origin, ab (0,2,0) and point (3,5,0) give
  // 10/4 = 2.5, clamped to 1, and a squared distance of 18.
  float t = length2 > 0.0f ? glm::dot(point - a, ab) / length2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const glm::vec3 off = point - (a + t * ab);
  return glm::dot(off, off);
}

bool ValidCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius) {
  if (!std::isfinite(radius) || radius < 0.0f || !Finite(point0) || !Finite(point1)) {
    Log::Error("Physics: capsule query refused (radius " + std::to_string(radius) + ")");
    return false;
  }
  return true;
}

// One collider against the capsule: its layer in the mask, then a sphere around the box rules most colliders out
// before the box itself is built (|M h| <= |M|_F |h| for the world matrix M and half size h; a little slack
// covers rounding), then the exact test.
bool Overlaps(const BoxCollider& collider, const glm::vec3& point0, const glm::vec3& axis, float axisLength2,
              const glm::vec3& point1, float radius, uint32_t mask) {
  const int layer = collider.Layer();
  // The range check must come first, since shifting a 32-bit value by a negative count or by 32
  // and more is undefined. Layer 3 passes mask 8, because 8 >> 3 is 1.
  if (layer < 0 || layer > 31 || ((mask >> layer) & 1u) == 0) return false;
  const glm::mat4& m = collider.GetTransform()->LocalToWorldMatrix();
  const glm::vec3 center(m * glm::vec4(collider.Center(), 1.0f));
  const float frobenius2 = glm::dot(glm::vec3(m[0]), glm::vec3(m[0])) + glm::dot(glm::vec3(m[1]), glm::vec3(m[1])) +
                           glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
  const glm::vec3 half = collider.Size() * 0.5f;
  // The bound may be too large but must not be too small, or real hits would be lost. An unscaled
  // 2x2x2 box gives sqrt(3 * 3) = 3 against a true corner distance of about 1.73; the excess only
  // costs an exact test.
  const float reach = (std::sqrt(frobenius2 * glm::dot(half, half)) + radius) * 1.0001f + 1e-5f;
  if (PointSegmentDistanceSquared(center, point0, axis, axisLength2) > reach * reach) return false;
  return CapsuleOverlapsBox(point0, point1, radius, collider.WorldFrame());
}

}  // namespace

void Physics::OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius, int32_t layerMask,
                             std::vector<BoxCollider*>& hits) {
  // Cleared before the capsule is checked, so a refused query leaves an empty list and not the
  // previous hits.
  hits.clear();
  if (!ValidCapsule(point0, point1, radius)) return;
  const glm::vec3 axis = point1 - point0;
  const float axisLength2 = glm::dot(axis, axis);
  for (BoxCollider* collider : World().Items()) {
    if (Overlaps(*collider, point0, axis, axisLength2, point1, radius, static_cast<uint32_t>(layerMask))) {
      hits.push_back(collider);
    }
  }
}

bool Physics::CapsuleOverlaps(const BoxCollider* collider, const glm::vec3& point0, const glm::vec3& point1,
                              float radius, int32_t layerMask) {
  if (!ValidCapsule(point0, point1, radius)) return false;
  // A collider outside the world has no slot and cannot be hit. The slot is read from the object
  // itself, so the pointer must be null or still alive.
  if (!collider || collider->worldSlot_ == OrderedLiveList<BoxCollider>::kNoSlot) return false;
  const glm::vec3 axis = point1 - point0;
  return Overlaps(*collider, point0, axis, glm::dot(axis, axis), point1, radius, static_cast<uint32_t>(layerMask));
}

std::vector<BoxCollider*> Physics::OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                                                  int32_t layerMask) {
  std::vector<BoxCollider*> hits;
  OverlapCapsule(point0, point1, radius, layerMask, hits);
  return hits;
}

const std::vector<BoxCollider*>& Physics::Colliders() { return World().Items(); }

// The collider carries its own slot, which is all Remove hands to the list.
void Physics::Add(BoxCollider* collider) { World().Add(collider, collider->worldSlot_); }

void Physics::Remove(BoxCollider* collider) { World().Remove(collider->worldSlot_); }

}  // namespace engine
