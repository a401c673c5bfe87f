#pragma once
// The physics world: every live BoxCollider, in the order they became live, and the overlap queries against them.
// Colliders join and leave by themselves (enable/disable/destroy), so the world never holds a dead pointer.
// Main thread only.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class BoxCollider;

class Physics {
 public:
  static constexpr int32_t AllLayers = -1;

  // The colliders touched or overlapped by the capsule around the segment point0-point1 with `radius`, whose
  // object's layer is in `layerMask` (bit n = layer n). Touching at the surface counts. A negative or non-finite
  // radius, or a non-finite point, logs one error line and finds nothing.
  static std::vector<BoxCollider*> OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                                                  int32_t layerMask = AllLayers);
  // The same into a caller's vector (cleared first), to spare an allocation per query.
  static void OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius, int32_t layerMask,
                             std::vector<BoxCollider*>& hits);

  // Whether that one collider would be among OverlapCapsule's hits (live, layer in the mask, touched): a test
  // against a known target that does not walk the whole world.
  static bool CapsuleOverlaps(const BoxCollider* collider, const glm::vec3& point0, const glm::vec3& point1,
                              float radius, int32_t layerMask = AllLayers);

  static const std::vector<BoxCollider*>& Colliders();

 private:
  friend class BoxCollider;
  static void Add(BoxCollider* collider);
  static void Remove(BoxCollider* collider);
};

}  // namespace engine
