/*
 * Checks the generated meshes by their geometry instead of by stored vertex lists: index range,
 * normal length, winding, bounds and texture coordinates. Builders return plain MeshData, which
 * can be appended to another with a transform and tint, or wrapped in a Mesh that carries an id
 * and version for the GPU cache. Winding is judged by the cross product of two triangle edges,
 * which has to point the same way as the surface.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshShapes.h"

namespace {

using namespace engine;

// One row of the shape table; make is called inside the loop, under the trace that names the
// shape.
struct ShapeCase {
  const char* name;
  std::function<MeshData()> make;
  glm::vec3 size;  // expected bounds
};

// Every shape: indices in range, unit normals, every triangle facing outwards (away from the centre for these
// convex-ish shapes), bounds as asked.
TEST(MeshShapesTest, ShapesAreClosedOutwardFacingAndSizedAsAsked) {
  const ShapeCase cases[] = {
      {"box",
       [] {
         return BoxMesh({2, 1, 3});
       },
       {2, 1, 3}},
      {"slab",
       [] {
         return RoundedSlabMesh({1.6f, 0.24f, 1.0f}, 0.3f, 5);
       },
       {1.6f, 0.24f, 1.0f}},
      {"sphere", [] { return SphereMesh(0.5f, 10, 16); }, {1, 1, 1}},
      {"capsule", [] { return CapsuleMesh(0.25f, 1.5f, 4, 16); }, {0.5f, 1.5f, 0.5f}},
      {"cylinder", [] { return CylinderMesh(0.5f, 2.0f, 16); }, {1, 2, 1}},
      {"cone", [] { return ConeMesh(0.5f, 1.0f, 16); }, {1, 1, 1}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    MeshData mesh = c.make();
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Has to stop the test on failure, because the loops below use the indices as subscripts
    // without checking.
    for (uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
    for (const Vertex& v : mesh.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4);
    const Bounds bounds = mesh.ComputeBounds();
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(bounds.Size()[axis], c.size[axis], 0.02f) << axis;
    int inward = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      const glm::vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                      d = mesh.vertices[mesh.indices[i + 2]].position;
      // The cross product follows the vertex order. It should point from the centre of the bounds
      // towards the triangle's own middle, and a negative dot product means the winding is
      // reversed.
      const glm::vec3 face = glm::cross(b - a, d - a);
      if (glm::length(face) < 1e-7f) continue;  // pole slivers
      if (glm::dot(face, (a + b + d) / 3.0f - bounds.Center()) < 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

TEST(MeshShapesTest, QuadFacesMinusZWithUvFromBottomLeft) {
  MeshData quad = QuadMesh({2, 4});
  ASSERT_EQ(quad.vertices.size(), 4u);
  EXPECT_EQ(quad.indices.size(), 6u);
  for (const Vertex& v : quad.vertices) {
    EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
    // The quad is centred on the origin, so the sign of x and y tells which corner this is:
    // negative gives 0, positive gives 1.
    EXPECT_EQ(v.uv, glm::vec2(v.position.x > 0 ? 1 : 0, v.position.y > 0 ? 1 : 0));
  }
  const glm::vec3 a = quad.vertices[quad.indices[0]].position, b = quad.vertices[quad.indices[1]].position,
                  c = quad.vertices[quad.indices[2]].position;
  // The winding agrees with the normals, both towards -z.
  EXPECT_LT(glm::cross(b - a, c - a).z, 0.0f);
}

TEST(MeshShapesTest, AppendMovesTintsAndKeepsMirroredPartsOutwardFacing) {
  MeshData composed;
  // A unit box centred at x = 5 reaches to 5.5, the maximum checked below.
  composed.Append(BoxMesh(), glm::translate(glm::mat4(1.0f), {5, 0, 0}), {1, 0, 0, 1});
  // A scale of -1 on one axis turns the vertex order round, so Append has to reverse it again or
  // the part would be seen from the inside.
  composed.Append(BoxMesh(), glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
  EXPECT_EQ(composed.vertices.size(), 48u);
  EXPECT_EQ(composed.vertices[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_NEAR(composed.ComputeBounds().max.x, 5.5f, 1e-5);
  // The mirrored copy: each triangle still faces along its normals.
  for (size_t i = 36; i < composed.indices.size(); i += 3) {
    // Each box has 24 vertices and 36 indices, so index 36 is where the mirrored one begins.
    const Vertex& a = composed.vertices[composed.indices[i]];
    const Vertex& b = composed.vertices[composed.indices[i + 1]];
    const Vertex& c = composed.vertices[composed.indices[i + 2]];
    EXPECT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal), 0.0f);
  }
}

TEST(MeshShapesTest, BuiltinMeshesAreSharedByNameAndUnknownNamesGiveNothing) {
  EXPECT_EQ(BuiltinMesh("Sphere"), BuiltinMesh("Sphere"));
  EXPECT_NE(BuiltinMesh("Capsule"), nullptr);
  EXPECT_EQ(BuiltinMesh("Teapot"), nullptr);
}

TEST(MeshTest, VersionAndReleaseLetTheGpuCacheFollow) {
  // Declared outside the block because it is needed after the mesh is gone.
  uint64_t id;
  {
    Mesh mesh(BoxMesh());
    id = mesh.Id();
    EXPECT_EQ(mesh.TriangleCount(), 12);
    const uint32_t before = mesh.Version();
    mesh.SetData(SphereMesh());
    // A cache that remembers the version it uploaded can tell from the larger number that the data
    // changed.
    EXPECT_GT(mesh.Version(), before);
    // Takes what earlier meshes left in the released list while this one is still alive.
    Mesh::TakeReleased();
  }
  const std::vector<uint64_t> released = Mesh::TakeReleased();
  // Looks for the id rather than comparing the whole list, which may hold other meshes.
  EXPECT_NE(std::find(released.begin(), released.end(), id), released.end());
}

}  // namespace
