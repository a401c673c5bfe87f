/*
 * Builds vertex and index lists for simple solids and hands out shared meshes of them by name.
 * Curved sides come from AddGrid over rows of vertices and flat ends from AddCap, while the box,
 * the cone's side and the quad list their triangles directly. Where the normal or UV jumps,
 * vertices are duplicated, since a vertex carries one of each. Each shape ends in FixWinding,
 * directly or through LatLong, and that call goes by the vertex normals, so they must be right
 * before it.
 */
#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <map>
#include <mutex>

namespace engine {
namespace {

constexpr float kPi = glm::pi<float>();

// `normal` may have any length except zero, which cannot be normalized. Callers that add four
// corners in a row keep only the first index and count on from it.
uint32_t AddVertex(MeshData& data, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
  data.vertices.push_back({position, glm::normalize(normal), uv, glm::vec4(1.0f)});
  return static_cast<uint32_t>(data.vertices.size() - 1);
}

// Quads between consecutive rows of `cols` vertices starting at `first`.
void AddGrid(MeshData& data, uint32_t first, int rows, int cols) {
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < cols; ++c) {
      // With first = 0 and cols = 4, the first cell has a = 0, b = 1, d = 4, e = 5 and gives
      // triangles 0-1-5 and 0-5-4. Rows must therefore lie one after another in the vertex list.
      uint32_t a = first + r * cols + c, b = a + 1, d = a + cols, e = d + 1;
      data.indices.insert(data.indices.end(), {a, b, e, a, e, d});
    }
  }
}

// A flat fan closing a ring of outline points, facing `normal`; UVs span `extent` in x-z.
void AddCap(MeshData& data, const std::vector<glm::vec3>& ring, glm::vec3 normal, glm::vec2 extent) {
  glm::vec3 centre(0.0f);
  for (const glm::vec3& p : ring) centre += p;
  // The ring must not be empty, or this divides by zero.
  centre /= static_cast<float>(ring.size());
  auto uvOf = [&](glm::vec3 p) { return glm::vec2(p.x / extent.x + 0.5f, p.z / extent.y + 0.5f); };
  uint32_t mid = AddVertex(data, centre, normal, uvOf(centre));
  uint32_t first = static_cast<uint32_t>(data.vertices.size());
  for (const glm::vec3& p : ring) AddVertex(data, p, normal, uvOf(p));
  const uint32_t n = static_cast<uint32_t>(ring.size());
  // The modulo joins the last rim point to the first, so the ring must not repeat its starting
  // point at the end.
  for (uint32_t i = 0; i < n; ++i) data.indices.insert(data.indices.end(), {mid, first + i, first + (i + 1) % n});
}

// Latitude-longitude rows for spheres and capsules: polar angle `theta` per row, y offset per row.
MeshData LatLong(float radius, const std::vector<std::pair<float, float>>& rows, int segments) {
  MeshData data;
  // One column more than there are segments: the last lies on the first but has u = 1, so the
  // texture does not run backwards across the seam.
  const int cols = segments + 1;
  // Full height of the shape, used to run v from 0 at the bottom to 1 at the top; rows must go
  // from top to bottom. A capsule with radius 0.5 and offsets 0.5 and -0.5 gives 1 + 1 = 2.
  const float totalY = rows.front().second - rows.back().second + 2.0f * radius;
  for (size_t r = 0; r < rows.size(); ++r) {
    const auto [theta, offset] = rows[r];
    for (int c = 0; c < cols; ++c) {
      float phi = 2.0f * kPi * c / segments;
      glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      glm::vec3 p = n * radius + glm::vec3(0.0f, offset, 0.0f);
      AddVertex(data, p, n, {static_cast<float>(c) / segments, (p.y + totalY * 0.5f) / totalY});
    }
  }
  AddGrid(data, 0, static_cast<int>(rows.size()), cols);
  data.FixWinding();
  return data;
}

}  // namespace

MeshData BoxMesh(const glm::vec3& size) {
  MeshData data;
  const glm::vec3 h = size * 0.5f;
  struct Face {
    glm::vec3 n, u, v;
  };
  const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
  for (const Face& f : faces) {
    // Multiplying by the half size per component turns the unit axes into the face centre and half
    // edges. For size (2, 1, 1) the +x face has c = (1, 0, 0) and its first corner at (1, -0.5,
    // -0.5).
    const glm::vec3 c = f.n * h, u = f.u * h, v = f.v * h;
    uint32_t a = AddVertex(data, c - u - v, f.n, {0, 0});
    AddVertex(data, c + u - v, f.n, {1, 0});
    AddVertex(data, c + u + v, f.n, {1, 1});
    AddVertex(data, c - u + v, f.n, {0, 1});
    data.indices.insert(data.indices.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
  }
  data.FixWinding();
  return data;
}

MeshData RoundedSlabMesh(const glm::vec3& size, float radius, int cornerSegments) {
  MeshData data;
  // A larger radius would make hx or hz negative and let the corner arcs cross.
  radius = std::clamp(radius, 0.0f, std::min(size.x, size.z) * 0.5f);
  cornerSegments = std::max(1, cornerSegments);
  const float hx = size.x * 0.5f - radius, hz = size.z * 0.5f - radius, hy = size.y * 0.5f;
  // Outline in x-z, corner by corner, with the outward normal of each point.
  std::vector<glm::vec3> outline, normals;
  const glm::vec2 centres[] = {{hx, hz}, {-hx, hz}, {-hx, -hz}, {hx, -hz}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int s = 0; s <= cornerSegments; ++s) {
      // Each corner sweeps a quarter turn and includes both ends. The end of one arc and the start
      // of the next share a normal but not a centre, so the wall between them is a flat side.
      float a = kPi * 0.5f * (corner + static_cast<float>(s) / cornerSegments);
      glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
      outline.push_back(glm::vec3(centres[corner].x, 0.0f, centres[corner].y) + n * radius);
      normals.push_back(n);
    }
  }
  // Side walls: a top and a bottom vertex per outline point, closing the loop.
  const int count = static_cast<int>(outline.size());
  const uint32_t first = static_cast<uint32_t>(data.vertices.size());
  for (int i = 0; i <= count; ++i) {
    // Step `count` returns to point 0 with u = 1, which closes the wall without wrapping the
    // texture back.
    int k = i % count;
    float u = static_cast<float>(i) / count;
    AddVertex(data, outline[k] + glm::vec3(0, hy, 0), normals[k], {u, 1});
  }
  for (int i = 0; i <= count; ++i) {
    int k = i % count;
    float u = static_cast<float>(i) / count;
    AddVertex(data, outline[k] - glm::vec3(0, hy, 0), normals[k], {u, 0});
  }
  AddGrid(data, first, 2, count + 1);
  std::vector<glm::vec3> top, bottom;
  for (const glm::vec3& p : outline) {
    top.push_back(p + glm::vec3(0, hy, 0));
    bottom.push_back(p - glm::vec3(0, hy, 0));
  }
  AddCap(data, top, {0, 1, 0}, {size.x, size.z});
  AddCap(data, bottom, {0, -1, 0}, {size.x, size.z});
  data.FixWinding();
  return data;
}

MeshData SphereMesh(float radius, int rings, int segments) {
  // Two rings give pole, equator, pole; with one, there would be only the poles and no surface.
  rings = std::max(2, rings);
  std::vector<std::pair<float, float>> rows;
  for (int r = 0; r <= rings; ++r) rows.push_back({kPi * r / rings, 0.0f});
  return LatLong(radius, rows, std::max(3, segments));
}

MeshData CapsuleMesh(float radius, float height, int capRings, int segments) {
  capRings = std::max(1, capRings);
  // Distance from the middle to each cap's centre: height 2 and radius 0.5 give 1 - 0.5 = 0.5. A
  // height below the diameter gives 0, which leaves a sphere.
  const float offset = std::max(0.0f, height * 0.5f - radius);
  std::vector<std::pair<float, float>> rows;
  for (int r = 0; r <= capRings; ++r) rows.push_back({kPi * 0.5f * r / capRings, offset});
  // Starts at the equator again, where the upper cap ended, but at the lower offset. The grid
  // cells between those two rows form the straight wall.
  for (int r = 0; r <= capRings; ++r) rows.push_back({kPi * 0.5f * (1.0f + static_cast<float>(r) / capRings), -offset});
  return LatLong(radius, rows, std::max(3, segments));
}

MeshData CylinderMesh(float radius, float height, int segments) {
  MeshData data;
  segments = std::max(3, segments);
  const float hy = height * 0.5f;
  std::vector<glm::vec3> ring;
  for (int s = 0; s <= segments; ++s) {
    float a = 2.0f * kPi * s / segments;
    glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
    AddVertex(data, n * radius + glm::vec3(0, hy, 0), n, {static_cast<float>(s) / segments, 1});
    // The seam point is left out here because AddCap closes the ring itself.
    if (s < segments) ring.push_back(n * radius);
  }
  for (int s = 0; s <= segments; ++s) {
    float a = 2.0f * kPi * s / segments;
    glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
    AddVertex(data, n * radius - glm::vec3(0, hy, 0), n, {static_cast<float>(s) / segments, 0});
  }
  AddGrid(data, 0, 2, segments + 1);
  std::vector<glm::vec3> top, bottom;
  for (const glm::vec3& p : ring) {
    top.push_back(p + glm::vec3(0, hy, 0));
    bottom.push_back(p - glm::vec3(0, hy, 0));
  }
  AddCap(data, top, {0, 1, 0}, {2 * radius, 2 * radius});
  AddCap(data, bottom, {0, -1, 0}, {2 * radius, 2 * radius});
  data.FixWinding();
  return data;
}

MeshData ConeMesh(float radius, float height, int segments) {
  MeshData data;
  segments = std::max(3, segments);
  const float hy = height * 0.5f;
  std::vector<glm::vec3> ring;
  for (int s = 0; s < segments; ++s) {
    float a0 = 2.0f * kPi * s / segments, a1 = 2.0f * kPi * (s + 1) / segments, am = (a0 + a1) * 0.5f;
    // The side runs inwards by radius while it rises by height, so (height, radius) is
    // perpendicular to it: -radius * height + height * radius = 0. AddVertex scales it to unit
    // length.
    auto slope = [&](float a) { return glm::vec3(std::cos(a) * height, radius, std::sin(a) * height); };
    uint32_t b0 = AddVertex(data, glm::vec3(std::cos(a0), 0, std::sin(a0)) * radius - glm::vec3(0, hy, 0), slope(a0),
                            {static_cast<float>(s) / segments, 0});
    uint32_t b1 = AddVertex(data, glm::vec3(std::cos(a1), 0, std::sin(a1)) * radius - glm::vec3(0, hy, 0), slope(a1),
                            {static_cast<float>(s + 1) / segments, 0});
    // Every segment has its own apex vertex with the normal of its middle angle, as one shared
    // apex could not suit all directions.
    uint32_t tip = AddVertex(data, {0, hy, 0}, slope(am), {(s + 0.5f) / segments, 1});
    data.indices.insert(data.indices.end(), {b0, b1, tip});
    ring.push_back(glm::vec3(std::cos(a0), 0, std::sin(a0)) * radius - glm::vec3(0, hy, 0));
  }
  AddCap(data, ring, {0, -1, 0}, {2 * radius, 2 * radius});
  data.FixWinding();
  return data;
}

MeshData QuadMesh(const glm::vec2& size) {
  MeshData data;
  const glm::vec2 h = size * 0.5f;
  const glm::vec3 n(0, 0, -1);
  uint32_t a = AddVertex(data, {-h.x, -h.y, 0}, n, {0, 0});
  AddVertex(data, {h.x, -h.y, 0}, n, {1, 0});
  AddVertex(data, {h.x, h.y, 0}, n, {1, 1});
  AddVertex(data, {-h.x, h.y, 0}, n, {0, 1});
  data.indices.insert(data.indices.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
  // The indices above run counter-clockwise seen from +z, against the normal, so this call has to
  // turn both triangles.
  data.FixWinding();
  return data;
}

MeshPtr BuiltinMesh(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, MeshPtr> cache;
  // Held while the shape is built too, so two threads asking for the same new name still get one
  // Mesh.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  MeshData data;
  if (name == "Box") {
    data = BoxMesh();
  } else if (name == "RoundedSlab") {
    data = RoundedSlabMesh({1.0f, 0.2f, 1.0f}, 0.2f);
  } else if (name == "Sphere") {
    data = SphereMesh();
  } else if (name == "Capsule") {
    data = CapsuleMesh();
  } else if (name == "Cylinder") {
    data = CylinderMesh();
  } else if (name == "Cone") {
    data = ConeMesh();
  } else if (name == "Quad") {
    data = QuadMesh();
  } else {
    // Returns before the cache is touched, so unknown names leave no entry behind.
    return nullptr;
  }
  return cache[name] = std::make_shared<Mesh>(std::move(data), name);
}

}  // namespace engine
