#pragma once
// Geometry the widgets produce: rectangles in a rect transform's local space, and triangle lists of coloured,
// textured 2D vertices. Widgets build their mesh in local units; the UI renderer moves it to world space, clips it
// against masks and merges neighbours that share a texture into one draw.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

// An axis-aligned rectangle: the corner with the smallest coordinates and the size.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  float Width() const { return size.x; }
  float Height() const { return size.y; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  // The overlap of two rectangles (zero size when they do not meet).
  UiRect Intersect(const UiRect& other) const;
};

struct UiVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  uint32_t AddVertex(glm::vec2 position, glm::vec2 uv, const glm::vec4& color);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Two triangles over `rect` with texture coordinates `uv` (min and size), counter-clockwise.
  void AddQuad(const UiRect& rect, const UiRect& uv, const glm::vec4& color);
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// The texture coordinates of `p` when `rect` maps onto `uv` linearly.
glm::vec2 MapUv(glm::vec2 p, const UiRect& rect, const UiRect& uv);

// Clips triangle (a, b, c) to `clip` and appends the visible part (a convex fan) to `out`, interpolating
// texture coordinates and colours. Nothing is appended when the triangle lies outside.
void AppendClippedTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiRect& clip, UiMesh& out);

}  // namespace engine
