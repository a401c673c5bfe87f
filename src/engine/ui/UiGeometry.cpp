/*
 * Does the rectangle and triangle-list arithmetic behind the widgets' meshes. UiMesh grows by
 * appending vertices, then indices that refer to them by position. Clipping cuts one triangle at a
 * time against the four sides of a rectangle, passing the polygon from side to side before fanning
 * the rest into triangles.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <array>
#include <glm/common.hpp>

namespace engine {

UiRect UiRect::Intersect(const UiRect& other) const {
  const glm::vec2 lo = glm::max(min, other.min);
  const glm::vec2 hi = glm::min(Max(), other.Max());
  // Without the clamp, disjoint spans such as 0-10 and 20-30 would get a size of -10; here they
  // give size 0 at 20.
  return UiRect{lo, glm::max(hi - lo, glm::vec2(0.0f))};
}

uint32_t UiMesh::AddVertex(glm::vec2 position, glm::vec2 uv, const glm::vec4& color) {
  vertices.push_back(UiVertex{position, uv, color});
  return static_cast<uint32_t>(vertices.size() - 1);
}

void UiMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

void UiMesh::AddQuad(const UiRect& rect, const UiRect& uv, const glm::vec4& color) {
  const glm::vec2 lo = rect.min, hi = rect.Max();
  const glm::vec2 uvLo = uv.min, uvHi = uv.Max();
  const uint32_t first = AddVertex(lo, uvLo, color);
  AddVertex({hi.x, lo.y}, {uvHi.x, uvLo.y}, color);
  AddVertex(hi, uvHi, color);
  AddVertex({lo.x, hi.y}, {uvLo.x, uvHi.y}, color);
  // The four vertices were added in a row, so the first index is enough to name them all.
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first, first + 2, first + 3);
}

glm::vec2 MapUv(glm::vec2 p, const UiRect& rect, const UiRect& uv) {
  // An axis of zero size maps to uv.min instead of dividing by zero; points outside the rectangle
  // extrapolate.
  const glm::vec2 t{rect.size.x != 0.0f ? (p.x - rect.min.x) / rect.size.x : 0.0f,
                    rect.size.y != 0.0f ? (p.y - rect.min.y) / rect.size.y : 0.0f};
  return uv.min + t * uv.size;
}

namespace {

UiVertex Lerp(const UiVertex& a, const UiVertex& b, float t) {
  return UiVertex{a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
                  a.color + (b.color - a.color) * t};
}

// One Sutherland-Hodgman pass against the half plane sign * (p[axis] - edge) >= 0.
void ClipAgainst(std::vector<UiVertex>& poly, int axis, float edge, float sign, std::vector<UiVertex>& scratch) {
  scratch.clear();
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const UiVertex& cur = poly[i];
    const UiVertex& next = poly[(i + 1) % n];
    const float dc = sign * (cur.position[axis] - edge);
    const float dn = sign * (next.position[axis] - edge);
    if (dc >= 0.0f) scratch.push_back(cur);
    // The two ends lie on different sides, so dc - dn is not zero. With dc = 3 and dn = -1 the cut
    // is at t = 0.75.
    if ((dc >= 0.0f) != (dn >= 0.0f)) scratch.push_back(Lerp(cur, next, dc / (dc - dn)));
  }
  poly.swap(scratch);
}

}  // namespace

// a, b and c must not be elements of out.vertices, which may reallocate while they are still being
// read.
void AppendClippedTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiRect& clip, UiMesh& out) {
  const glm::vec2 lo = clip.min, hi = clip.Max();
  const auto inside = [&](const UiVertex& v) {
    return v.position.x >= lo.x && v.position.y >= lo.y && v.position.x <= hi.x && v.position.y <= hi.y;
  };
  if (inside(a) && inside(b) && inside(c)) {
    const uint32_t first = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back(a);
    out.vertices.push_back(b);
    out.vertices.push_back(c);
    out.AddTriangle(first, first + 1, first + 2);
    return;
  }
  // Kept per thread so that the buffers' capacity is reused from call to call.
  static thread_local std::vector<UiVertex> poly, scratch;
  poly.assign({a, b, c});
  ClipAgainst(poly, 0, lo.x, 1.0f, scratch);
  if (!poly.empty()) ClipAgainst(poly, 0, hi.x, -1.0f, scratch);
  if (!poly.empty()) ClipAgainst(poly, 1, lo.y, 1.0f, scratch);
  if (!poly.empty()) ClipAgainst(poly, 1, hi.y, -1.0f, scratch);
  if (poly.size() < 3) return;
  const uint32_t first = static_cast<uint32_t>(out.vertices.size());
  out.vertices.insert(out.vertices.end(), poly.begin(), poly.end());
  // Each side adds at most one vertex, so up to 7 vertices and 5 triangles come out.
  for (uint32_t i = 1; i + 1 < poly.size(); ++i) out.AddTriangle(first, first + i, first + i + 1);
}

}  // namespace engine
