// Filled images: how much of the rectangle a horizontal, vertical or radial fill covers, from which edge or
// angle, and that the sprite is mapped over the covered part only.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/ui/Image.h"

namespace {

using namespace engine;

const UiRect kRect{{-100.0f, -50.0f}, {200.0f, 100.0f}};
const UiRect kUv{{0.0f, 0.0f}, {1.0f, 1.0f}};

float Area(const UiMesh& mesh) {
  float area = 0.0f;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const glm::vec2 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                    c = mesh.vertices[mesh.indices[i + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

TEST(ImageFillTest, LinearFillsGrowFromTheirEdge) {
  struct Case {
    bool vertical, far;
    float amount;
    glm::vec2 min, max;
  } cases[] = {
      {false, false, 0.5f, {-100, -50}, {0, 50}},
      {false, true, 0.25f, {50, -50}, {100, 50}},
      {true, false, 0.3f, {-100, -50}, {100, -20}},
      {true, true, 1.0f, {-100, -50}, {100, 50}},
  };
  for (const Case& c : cases) {
    UiMesh mesh;
    AppendLinearFill(mesh, kRect, kUv, glm::vec4(1), c.vertical, c.far, c.amount);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_NEAR(mesh.vertices[0].position.x, c.min.x, 1e-4f);
    EXPECT_NEAR(mesh.vertices[0].position.y, c.min.y, 1e-4f);
    EXPECT_NEAR(mesh.vertices[2].position.x, c.max.x, 1e-4f);
    EXPECT_NEAR(mesh.vertices[2].position.y, c.max.y, 1e-4f);
    // The texture follows: u across the covered share only.
    EXPECT_NEAR(mesh.vertices[2].uv.x - mesh.vertices[0].uv.x, (c.max.x - c.min.x) / 200.0f, 1e-5f);
  }
  UiMesh empty;
  AppendLinearFill(empty, kRect, kUv, glm::vec4(1), false, false, 0.0f);
  EXPECT_TRUE(empty.vertices.empty());
}

TEST(ImageFillTest, RadialFillCoversItsShareOfTheRectangle) {
  // The sweep is by angle, so on a square the covered area equals the amount at every eighth (edge middles and
  // corners) and lies between its neighbours elsewhere.
  for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.875f}) {
    UiMesh mesh;
    AppendRadialFill(mesh, UiRect{{-50, -50}, {100, 100}}, kUv, glm::vec4(1), RadialOrigin::Top, true, amount);
    EXPECT_NEAR(Area(mesh), 10000.0f * amount, 1.0f) << amount;
  }
  UiMesh between;
  AppendRadialFill(between, UiRect{{-50, -50}, {100, 100}}, kUv, glm::vec4(1), RadialOrigin::Top, true, 0.2f);
  EXPECT_GT(Area(between), 1250.0f);
  EXPECT_LT(Area(between), 2500.0f);
  // A quarter clockwise from the top covers the upper-right quadrant exactly.
  UiMesh quarter;
  AppendRadialFill(quarter, kRect, kUv, glm::vec4(1), RadialOrigin::Top, true, 0.25f);
  for (const UiVertex& v : quarter.vertices) {
    EXPECT_GE(v.position.x, -1e-3f);
    EXPECT_GE(v.position.y, -1e-3f);
  }
  EXPECT_NEAR(Area(quarter), 5000.0f, 1.0f);
  // Counter-clockwise from the right the first quarter is the upper-right quadrant too.
  UiMesh ccw;
  AppendRadialFill(ccw, kRect, kUv, glm::vec4(1), RadialOrigin::Right, false, 0.25f);
  for (const UiVertex& v : ccw.vertices) EXPECT_GE(v.position.y, -1e-3f);
  EXPECT_NEAR(Area(ccw), 5000.0f, 1.0f);
}

TEST(ImageFillTest, FillAmountIsClampedAndWholeFillsAreOneQuad) {
  Image image;
  image.SetFillAmount(1.7f);
  EXPECT_EQ(image.FillAmount(), 1.0f);
  image.SetFillAmount(-2.0f);
  EXPECT_EQ(image.FillAmount(), 0.0f);
  UiMesh whole;
  AppendRadialFill(whole, kRect, kUv, glm::vec4(1), RadialOrigin::Bottom, true, 1.0f);
  EXPECT_EQ(whole.TriangleCount(), 2);
  UiMesh none;
  AppendRadialFill(none, kRect, kUv, glm::vec4(1), RadialOrigin::Bottom, true, 0.0f);
  EXPECT_EQ(none.TriangleCount(), 0);
}

// A template entry carries its component type under "type", so the image's own kind is "imageType".
TEST(ImageFillTest, TemplateEntriesNameTheKindAsImageType) {
  struct Case {
    const char* entry;
    bool ok;
    ImageType type;
  } cases[] = {
      {R"({"type": "Image"})", true, ImageType::Simple},
      {R"({"type": "Image", "imageType": "filled", "fillMethod": "horizontal", "fillAmount": 0.5})", true,
       ImageType::Filled},
      {R"({"type": "Image", "imageType": "sliced"})", false, ImageType::Simple},
  };
  for (const Case& c : cases) {
    Image image;
    std::string error;
    EXPECT_EQ(image.ReadFields(nlohmann::json::parse(c.entry), error), c.ok) << c.entry << ": " << error;
    if (c.ok) {
      EXPECT_EQ(image.Type(), c.type) << c.entry;
    }
  }
}

}  // namespace
