#pragma once
// Exact distance between a line segment and an oriented box, and the capsule-box overlap built on it. Pure
// geometry, no scene: a capsule is a segment swept by a radius, so it touches a box exactly when the segment's
// closest distance to the box is at most the radius (touching at the surface counts).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A box in world space: centre, orientation and half the edge lengths along its own axes (all >= 0).
struct OrientedBox {
  glm::vec3 center{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 halfExtents{0.5f};
};

// The same box with its orientation as three unit axes (the columns of its rotation), as read straight from a
// transform's matrix without going through a quaternion.
struct BoxFrame {
  glm::vec3 center{0.0f};
  glm::vec3 axes[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  glm::vec3 halfExtents{0.5f};
};
BoxFrame ToFrame(const OrientedBox& box);

// Squared distance from the segment p0-p1 to the solid box; 0 when they meet. A zero-length segment is a point.
float SegmentBoxDistanceSquared(const glm::vec3& p0, const glm::vec3& p1, const OrientedBox& box);

// Whether the capsule (segment p0-p1, radius) touches or overlaps the box.
bool CapsuleOverlapsBox(const glm::vec3& p0, const glm::vec3& p1, float radius, const OrientedBox& box);
float SegmentBoxDistanceSquared(const glm::vec3& p0, const glm::vec3& p1, const BoxFrame& box);
bool CapsuleOverlapsBox(const glm::vec3& p0, const glm::vec3& p1, float radius, const BoxFrame& box);

}  // namespace engine
