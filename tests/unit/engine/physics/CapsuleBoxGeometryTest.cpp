/*
 * Checks the overlap test between a capsule and a rotated box, and the squared segment-to-box
 * distance, in two ways. A table of hand-computed cases puts radii just above and just below the
 * true distance, and runs them through one parameterised test. Random boxes and segments are then
 * compared with a slow numeric search that shares no code with the function under test. A capsule
 * is given as two end points and a radius, so equal ends make it a sphere.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <random>

#include "engine/physics/CapsuleBoxGeometry.h"

namespace engine {
namespace {

OrientedBox UnitCube() { return OrientedBox{}; }  // centre 0, half extents 0.5 ...
// Takes the half extents before the rotation, whereas OrientedBox is filled with the rotation
// first. The default quaternion lists w first, so it is the identity.
OrientedBox Box(glm::vec3 center, glm::vec3 half, glm::quat rotation = {1, 0, 0, 0}) {
  return OrientedBox{center, rotation, half};
}
glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

struct CapsuleCase {
  const char* what;
  OrientedBox box;
  glm::vec3 p0, p1;
  float radius;
  bool touches;
};

class CapsuleBoxCases : public ::testing::TestWithParam<CapsuleCase> {};

TEST_P(CapsuleBoxCases, TouchesExactlyWhenTheSegmentIsWithinTheRadius) {
  const CapsuleCase& c = GetParam();
  EXPECT_EQ(CapsuleOverlapsBox(c.p0, c.p1, c.radius, c.box), c.touches) << c.what;
  // Swapping the ends describes the same capsule, so the answer may not depend on their order.
  EXPECT_EQ(CapsuleOverlapsBox(c.p1, c.p0, c.radius, c.box), c.touches) << c.what << " (ends swapped)";
}

// Gives a cube from -1 to 1 on each axis, so a point at x = 1.5 is exactly 0.5 from its face.
const glm::vec3 kHalf1{1.0f};
// Distance from the point (2, 2, 0) to the cube's edge at (1, 1): both gaps are 1, so the root of
// 2.
const float kSqrt2 = std::sqrt(2.0f);

// Touching counts as overlap: a gap of 0.5 hits with radius 0.5 and misses with 0.499. Distances
// that involve a square root get 1e-4 either way, so rounding cannot decide them. The skew segment
// has gaps of 0.5 in x and z, hence the root of 0.5. The diagonal lies on x + y = 2.5, which
// passes the corner (1, 1) at 0.5 / 1.414 = 0.354. The segment beyond the face's end has gaps of 1
// and 0.5, so it is 1.118 away and misses with 1.1.
INSTANTIATE_TEST_SUITE_P(
    Geometry, CapsuleBoxCases,
    ::testing::Values(
        // Degenerate capsules are spheres.
        CapsuleCase{"sphere just touching a face", Box({}, kHalf1), {1.5f, 0, 0}, {1.5f, 0, 0}, 0.5f, true},
        CapsuleCase{"sphere just missing a face", Box({}, kHalf1), {1.5f, 0, 0}, {1.5f, 0, 0}, 0.499f, false},
        CapsuleCase{"sphere inside", Box({}, kHalf1), {0.2f, 0.3f, 0}, {0.2f, 0.3f, 0}, 0.0f, true},
        CapsuleCase{"sphere at a corner, touching", Box({}, kHalf1), {2, 2, 0}, {2, 2, 0}, kSqrt2 + 1e-4f, true},
        CapsuleCase{"sphere at a corner, missing", Box({}, kHalf1), {2, 2, 0}, {2, 2, 0}, kSqrt2 - 1e-4f, false},
        // Segments whose ends are far away while their middle passes close.
        CapsuleCase{"segment through the box", Box({}, kHalf1), {-5, 0, 0}, {5, 0, 0}, 0.0f, true},
        CapsuleCase{"parallel to a face, touching", Box({}, kHalf1), {-3, 1.5f, 0}, {3, 1.5f, 0}, 0.5f, true},
        CapsuleCase{"parallel to a face, missing", Box({}, kHalf1), {-3, 1.5f, 0}, {3, 1.5f, 0}, 0.499f, false},
        CapsuleCase{"parallel, beyond the face's end", Box({}, kHalf1), {2, 1.5f, 0}, {5, 1.5f, 0}, 1.1f, false},
        CapsuleCase{"skew past an edge, touching",
                    Box({}, kHalf1),
                    {1.5f, -5, 1.5f},
                    {1.5f, 5, 1.5f},
                    std::sqrt(0.5f) + 1e-4f,
                    true},
        CapsuleCase{"skew past an edge, missing",
                    Box({}, kHalf1),
                    {1.5f, -5, 1.5f},
                    {1.5f, 5, 1.5f},
                    std::sqrt(0.5f) - 1e-4f,
                    false},
        CapsuleCase{"diagonal past a corner, touching",
                    Box({}, kHalf1),
                    {3.5f, -1, 0},
                    {-1, 3.5f, 0},
                    0.5f / kSqrt2 + 1e-4f,
                    true},
        CapsuleCase{"diagonal past a corner, missing",
                    Box({}, kHalf1),
                    {3.5f, -1, 0},
                    {-1, 3.5f, 0},
                    0.5f / kSqrt2 - 1e-4f,
                    false},
        // A rotated box reaches further along the diagonal of its face: a box test would miss this.
        CapsuleCase{"rotated box, corner reaches",
                    Box({}, kHalf1, AboutZ(45)),
                    {1.9f, 0, 0},
                    {1.9f, 0, 0},
                    1.9f - kSqrt2 + 1e-4f,
                    true},
        CapsuleCase{"rotated box, just missing",
                    Box({}, kHalf1, AboutZ(45)),
                    {1.9f, 0, 0},
                    {1.9f, 0, 0},
                    1.9f - kSqrt2 - 1e-4f,
                    false},
        // ... and an axis-aligned bound would call this a hit: the point lies in the rotated box's bounding box.
        CapsuleCase{"rotated box, inside its bounds but off the box",
                    Box({}, kHalf1, AboutZ(45)),
                    {1.2f, 1.2f, 0},
                    {1.2f, 1.2f, 0},
                    0.2f,
                    false},
        CapsuleCase{"moved, flat box (a tile)",
                    Box({0, -0.1f, 10}, {1.5f, 0.1f, 1.5f}),
                    {1.4f, 0.5f, 11.4f},
                    {1.4f, 0.5f, 11.4f},
                    0.501f,
                    true},
        CapsuleCase{"moved, flat box, missed sideways",
                    Box({0, -0.1f, 10}, {1.5f, 0.1f, 1.5f}),
                    {2.1f, 0.0f, 10.0f},
                    {2.1f, 0.0f, 10.0f},
                    0.5f,
                    false}),
    [](const ::testing::TestParamInfo<CapsuleCase>& info) { return "case" + std::to_string(info.index); });

TEST(CapsuleBoxGeometry, ZeroSizeBoxIsAPoint) {
  const OrientedBox point = Box({1, 2, 3}, glm::vec3(0.0f));
  // The point is 3 away along z, and the function returns the square, 9.
  EXPECT_NEAR(SegmentBoxDistanceSquared({1, 2, 0}, {1, 2, 0}, point), 9.0f, 1e-5f);
  EXPECT_NEAR(SegmentBoxDistanceSquared({0, 2, 3}, {2, 2, 3}, point), 0.0f, 1e-6f);
  // A tolerance of zero: inside the box the distance must be exactly 0.
  EXPECT_NEAR(SegmentBoxDistanceSquared({0, 0, 0}, {0, 0, 0}, UnitCube()), 0.0f, 0.0f);
}

// Oracle: f(t) = distance^2 from the segment point to the box is convex, so a long ternary search on it gives
// the minimum independently of the piecewise solution.
float OracleDistanceSquared(glm::vec3 p0, glm::vec3 p1, const OrientedBox& box) {
  auto f = [&](double t) {
    const glm::vec3 p = glm::mix(p0, p1, static_cast<float>(t));
    // Moves the point into the box's own frame, where the box is axis-aligned. The conjugate
    // undoes the rotation only because the quaternion has unit length.
    const glm::vec3 local = glm::conjugate(box.rotation) * (p - box.center);
    // How far the point sticks out on each axis, with 0 where it lies within the half extents. A
    // point inside the box therefore gets distance 0.
    const glm::vec3 outside = glm::max(glm::abs(local) - box.halfExtents, glm::vec3(0.0f));
    return static_cast<double>(glm::dot(outside, outside));
  };
  double lo = 0.0, hi = 1.0;
  // Each round keeps two thirds of the interval, so 200 rounds shrink it to the limit of double
  // precision.
  for (int i = 0; i < 200; ++i) {
    const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
    // For a convex f, a value at m1 no greater than at m2 means a minimum lies at or before m2. On
    // a tie, dropping the part beyond m2 still keeps one.
    if (f(m1) <= f(m2)) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  // The search only approaches t = 0 and t = 1, so both ends are also evaluated directly.
  return static_cast<float>(std::min({f(0.5 * (lo + hi)), f(0.0), f(1.0)}));
}

TEST(CapsuleBoxGeometry, MatchesAnIndependentOracleOnRandomBoxesAndSegments) {
  // A fixed seed lets a failing case number be run again with the same build.
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> coord(-4.0f, 4.0f), half(0.05f, 2.0f), angle(-3.14159f, 3.14159f);
  for (int i = 0; i < 500; ++i) {
    // The small offset guards against a zero vector, which normalize would turn into NaN.
    const glm::vec3 axis = glm::normalize(glm::vec3(coord(rng), coord(rng), coord(rng)) + glm::vec3(1e-3f));
    const OrientedBox box =
        Box({coord(rng), coord(rng), coord(rng)}, {half(rng), half(rng), half(rng)}, glm::angleAxis(angle(rng), axis));
    const glm::vec3 p0{coord(rng), coord(rng), coord(rng)};
    // Every tenth case, 50 of the 500, is a segment of zero length, where a division by its length
    // would fail.
    const glm::vec3 p1 = (i % 10 == 0) ? p0 : glm::vec3{coord(rng), coord(rng), coord(rng)};
    const float expected = OracleDistanceSquared(p0, p1, box);
    // The tolerance grows with the value because float error does: for a squared distance of 25 it
    // is 0.0026.
    EXPECT_NEAR(SegmentBoxDistanceSquared(p0, p1, box), expected, 1e-4f + 1e-4f * expected) << "case " << i;
  }
}

}  // namespace
}  // namespace engine
