#include "engine/physics/CapsuleBoxGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <utility>

namespace engine {
namespace {

using Vec = std::array<double, 3>;

// Squared distance from a point (box frame) to the axis-aligned box [-e, e].
double PointDistanceSquared(const Vec& point, const Vec& e) {
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double outside = std::abs(point[i]) - e[i];
    if (outside > 0.0) sum += outside * outside;
  }
  return sum;
}

// In the box's frame the squared distance along the segment, f(t) for t in [0, 1], is a sum over the axes of
// (how far the point lies outside that axis' slab)^2. The slab faces cut [0, 1] into at most seven pieces; on
// each piece every axis is wholly below, inside or above its slab, so f is one quadratic there and its minimum
// has a closed form. The smallest of those minima is the exact distance (f is convex, but checking every piece
// is as cheap and needs no case analysis).
double DistanceSquared(const glm::vec3& p0, const glm::vec3& p1, const BoxFrame& box) {
  // The segment in the box's frame: coordinates along its three axes.
  const glm::vec3 a = p0 - box.center;
  const glm::vec3 b = p1 - box.center;
  Vec start{}, dir{};
  for (int i = 0; i < 3; ++i) {
    start[i] = glm::dot(a, box.axes[i]);
    dir[i] = glm::dot(b, box.axes[i]) - start[i];
  }
  const Vec e{std::abs(double(box.halfExtents.x)), std::abs(double(box.halfExtents.y)),
              std::abs(double(box.halfExtents.z))};

  // 1. Where the segment crosses the slab faces: the ends of the pieces.
  std::array<double, 8> cuts{};
  size_t count = 0;
  cuts[count++] = 0.0;
  for (int i = 0; i < 3; ++i) {
    if (dir[i] == 0.0) continue;
    for (double face : {-e[i], e[i]}) {
      const double t = (face - start[i]) / dir[i];
      if (t > 0.0 && t < 1.0) cuts[count++] = t;
    }
  }
  cuts[count++] = 1.0;
  // At most eight values: an insertion sort.
  for (size_t i = 1; i < count; ++i) {
    for (size_t j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
  }

  // 2. Minimise the quadratic of each piece and keep the best point.
  double best = PointDistanceSquared(start, e);
  for (size_t k = 0; k + 1 < count; ++k) {
    const double lo = cuts[k];
    const double hi = cuts[k + 1];
    const double mid = 0.5 * (lo + hi);
    double quad = 0.0;    // coefficient of t^2
    double linear = 0.0;  // coefficient of t
    for (int i = 0; i < 3; ++i) {
      const double at = start[i] + mid * dir[i];
      if (at > e[i] || at < -e[i]) {
        const double offset = start[i] - (at > e[i] ? e[i] : -e[i]);
        quad += dir[i] * dir[i];
        linear += 2.0 * dir[i] * offset;
      }
    }
    double t = hi;
    if (quad > 0.0) t = std::clamp(-linear / (2.0 * quad), lo, hi);
    const Vec point{start[0] + t * dir[0], start[1] + t * dir[1], start[2] + t * dir[2]};
    best = std::min(best, PointDistanceSquared(point, e));
  }
  return best;
}

}  // namespace

BoxFrame ToFrame(const OrientedBox& box) {
  const glm::mat3 rotation = glm::mat3_cast(glm::normalize(box.rotation));
  return BoxFrame{box.center, {rotation[0], rotation[1], rotation[2]}, box.halfExtents};
}

float SegmentBoxDistanceSquared(const glm::vec3& p0, const glm::vec3& p1, const BoxFrame& box) {
  return static_cast<float>(DistanceSquared(p0, p1, box));
}

bool CapsuleOverlapsBox(const glm::vec3& p0, const glm::vec3& p1, float radius, const BoxFrame& box) {
  const double r = radius;
  return DistanceSquared(p0, p1, box) <= r * r;
}

float SegmentBoxDistanceSquared(const glm::vec3& p0, const glm::vec3& p1, const OrientedBox& box) {
  return SegmentBoxDistanceSquared(p0, p1, ToFrame(box));
}

bool CapsuleOverlapsBox(const glm::vec3& p0, const glm::vec3& p1, float radius, const OrientedBox& box) {
  return CapsuleOverlapsBox(p0, p1, radius, ToFrame(box));
}

}  // namespace engine
