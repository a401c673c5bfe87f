// The disc and ring mesh of the circle image: rim points, triangle lists, the closing triangles of a whole circle,
// clamping into the rectangle and the sprite mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "UiTestSupport.h"
#include "engine/ui/UICircleImage.h"

namespace {

using namespace engine;

// Three vertex indices. Comparison is by position, so the same corners listed in another order do
// not match; the tests thereby fix the winding as well.
struct Triangle {
  uint32_t a, b, c;
  bool operator==(const Triangle&) const = default;
};

std::vector<Triangle> Triangles(const UiMesh& mesh) {
  std::vector<Triangle> list;
  // Written as i + 2 < size because size - 2 would wrap around for an empty mesh, size being
  // unsigned.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    list.push_back({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
  return list;
}

// atan2 gives -180 to 180 degrees; negative results are moved up a turn, so (0, -1) reads as 270
// and the rim angles keep growing around the circle.
float AngleDegrees(glm::vec2 p) {
  float degrees = std::atan2(p.y, p.x) * 180.0f / glm::pi<float>();
  return degrees < 0 ? degrees + 360.0f : degrees;
}

const UiRect kSquare{{-50.0f, -50.0f}, {100.0f, 100.0f}};  // pivot in the middle
const glm::vec4 kNoSprite(0.0f);

TEST(UICircleImageMesh, QuarterDiscHas25RimPointsAnd24TrianglesWithoutClosing) {
  UiMesh mesh;
  BuildCircleMesh(mesh, kSquare, {0.5f, 0.5f}, kNoSprite, glm::vec4(1), 0.25f, true, 10.0f, 100);
  // A quarter of 100 segments gives 25 rim points, 360 / 100 = 3.6 degrees apart.
  ASSERT_EQ(mesh.vertices.size(), 26u);  // centre + 25 rim points
  EXPECT_EQ(mesh.vertices[0].position, glm::vec2(0.0f));
  for (int k = 0; k < 25; ++k) {
    const glm::vec2 p = mesh.vertices[1 + k].position;
    EXPECT_NEAR(glm::length(p), 50.0f, 1e-3f);
    EXPECT_NEAR(AngleDegrees(p), 3.6f * k, 1e-3f) << "rim point " << k;
  }
  // The first point is at 0 degrees, so the last is at 24 x 3.6 = 86.4 and not at 90.
  EXPECT_NEAR(AngleDegrees(mesh.vertices[25].position), 86.4f, 1e-3f);
  const auto triangles = Triangles(mesh);
  ASSERT_EQ(triangles.size(), 24u);
  for (uint32_t i = 1; i <= 24; ++i) EXPECT_EQ(triangles[i - 1], (Triangle{i, 0, i + 1}));
  // The closing triangle would join the last rim point to the first and lay a second layer over
  // the quarter.
  EXPECT_EQ(std::count(triangles.begin(), triangles.end(), Triangle{25, 0, 1}), 0);
}

TEST(UICircleImageMesh, WholeDiscAndRingClose) {
  UiMesh disc;
  BuildCircleMesh(disc, kSquare, {0.5f, 0.5f}, kNoSprite, glm::vec4(1), 1.0f, true, 10.0f, 100);
  EXPECT_EQ(disc.vertices.size(), 101u);
  // 99 triangles between neighbouring rim points plus the one that leads from point 100 back to
  // point 1.
  ASSERT_EQ(disc.TriangleCount(), 100);
  EXPECT_EQ(Triangles(disc).back(), (Triangle{100, 0, 1}));

  UiMesh ring;
  BuildCircleMesh(ring, kSquare, {0.5f, 0.5f}, kNoSprite, glm::vec4(1), 1.0f, false, 10.0f, 100);
  ASSERT_EQ(ring.vertices.size(), 200u);
  ASSERT_EQ(ring.TriangleCount(), 200);  // 99 segment pairs + the two closing triangles
  const auto triangles = Triangles(ring);
  // Vertices come in pairs, even ones inner and odd ones outer. The pair at i and the next one
  // span (i + 1, i, i + 3) and (i, i + 2, i + 3).
  EXPECT_EQ(triangles[0], (Triangle{1, 0, 3}));
  EXPECT_EQ(triangles[1], (Triangle{0, 2, 3}));
  // For the last pair, i = 198, the next pair is the first again: 200 becomes 0 and 201 becomes 1.
  EXPECT_EQ(triangles[198], (Triangle{199, 198, 1}));
  EXPECT_EQ(triangles[199], (Triangle{198, 0, 1}));
  // Inner vertex first, then outer, at the same angle.
  EXPECT_NEAR(glm::length(ring.vertices[0].position), 40.0f, 1e-3f);
  EXPECT_NEAR(glm::length(ring.vertices[1].position), 50.0f, 1e-3f);
}

TEST(UICircleImageMesh, PartialRingHasNoClosingPair) {
  UiMesh ring;
  BuildCircleMesh(ring, kSquare, {0.5f, 0.5f}, kNoSprite, glm::vec4(1), 0.25f, false, 10.0f, 100);
  EXPECT_EQ(ring.vertices.size(), 50u);
  EXPECT_EQ(ring.TriangleCount(), 48);  // i = 0, 2, ..., 46
  const auto triangles = Triangles(ring);
  // 25 pairs leave 24 gaps of two triangles. The last gap starts at i = 46 and ends on the final
  // pair, 48 and 49, without wrapping to 0.
  EXPECT_EQ(triangles.back(), (Triangle{46, 48, 49}));
}

TEST(UICircleImageMesh, EmptyAndDegenerateInputsGiveNoTriangles) {
  for (float fill : {0.0f, 0.001f}) {
    UiMesh disc;
    BuildCircleMesh(disc, kSquare, {0.5f, 0.5f}, kNoSprite, glm::vec4(1), fill, true, 10.0f, 100);
    EXPECT_EQ(disc.TriangleCount(), 0) << fill;  // one rim point at most: nothing to span
  }
  UiMesh none;
  BuildCircleMesh(none, kSquare, {0.5f, 0.5f}, kNoSprite, glm::vec4(1), 1.0f, true, 10.0f, 0);
  BuildCircleMesh(none, UiRect{{0, 0}, {0, 0}}, {0.5f, 0.5f}, kNoSprite, glm::vec4(1), 1.0f, true, 10.0f, 100);
  // No segments and an empty rectangle leave no vertices at all, not even the centre a disc
  // normally starts with.
  EXPECT_TRUE(none.vertices.empty());
}

TEST(UICircleImageMesh, VerticesAreClampedIntoTheRectangleAndMappedIntoTheSprite) {
  // A wide rectangle: radius is half the height; with pivot (0, 0) the centre moves off the rectangle.
  const UiRect wide{{0.0f, 0.0f}, {200.0f, 100.0f}};
  // Low corner (0.25, 0.5) and high corner (0.75, 1) of the sprite in its texture: x = 0 maps to u
  // = 0.25 and x = 200 to u = 0.75.
  const glm::vec4 uv(0.25f, 0.5f, 0.75f, 1.0f);
  UiMesh mesh;
  BuildCircleMesh(mesh, wide, {0.0f, 0.0f}, uv, glm::vec4(1, 0, 0, 1), 1.0f, true, 10.0f, 16);
  ASSERT_FALSE(mesh.vertices.empty());
  for (const UiVertex& v : mesh.vertices) {
    EXPECT_GE(v.position.x, 0.0f);
    EXPECT_LE(v.position.x, 200.0f);
    EXPECT_GE(v.position.y, 0.0f);
    EXPECT_LE(v.position.y, 100.0f);
    // The uv has to follow the clamped position, so no vertex samples outside the sprite's part of
    // the texture.
    EXPECT_NEAR(v.uv.x, 0.25f + 0.5f * v.position.x / 200.0f, 1e-5f);
    EXPECT_NEAR(v.uv.y, 0.5f + 0.5f * v.position.y / 100.0f, 1e-5f);
    EXPECT_EQ(v.color, glm::vec4(1, 0, 0, 1));
  }
  // The centre (-100, -50) clamps to the rectangle's corner.
  EXPECT_EQ(mesh.vertices[0].position, glm::vec2(0.0f, 0.0f));
}

class UICircleImageComponent : public uitest::UiTest {};

// A thickness of 30 exceeds half of the 40 unit width and is cut to 20. It is read after
// PopulateMesh, by which time the limit must have been applied.
TEST_F(UICircleImageComponent, ThicknessIsClampedToHalfTheWidthWhenTheRectangleChanges) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  GameObject* object = GameObject::Create("Ring", canvas->GetTransform());
  object->AddComponent<RectTransform>()->SetSizeDelta({40.0f, 40.0f});
  auto* circle = object->AddComponent<UICircleImage>();
  circle->SetFill(false);
  circle->SetThickness(30.0f);
  UiMesh mesh;
  circle->PopulateMesh(mesh);
  EXPECT_FLOAT_EQ(circle->Thickness(), 20.0f);
  // The component is left at its own fill amount and segment count, which give the full ring: 99
  // pairs and the closing pair.
  EXPECT_EQ(mesh.TriangleCount(), 200);
}

}  // namespace
