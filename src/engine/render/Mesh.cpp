/*
 * Builds and repairs triangle geometry on the CPU and gives each mesh an identity that GPU caches
 * can follow. MeshData merges, rewinds and measures vertex lists; Mesh wraps one with an id,
 * bounds and a version. A destroyed mesh leaves its id in a locked list, which TakeReleased
 * empties for the cache's owner.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// Ids are not reused, so a new mesh cannot match the cache entry of a destroyed one.
std::atomic<uint64_t> nextMeshId{1};

struct ReleasedIds {
  std::mutex mutex;  // shared_ptrs may die on any thread
  std::vector<uint64_t> ids;
};
ReleasedIds& Released() {
  // Never destroyed: meshes held by other statics (the built-in shape cache) die at exit after this would.
  static ReleasedIds& released = *new ReleasedIds;
  return released;
}

}  // namespace

void MeshData::Append(const MeshData& other, const glm::mat4& transform, const glm::vec4& tint) {
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  // The inverse transpose keeps normals perpendicular under uneven scaling. It needs an invertible
  // transform: a scale of 0 on one axis has no inverse.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  // A mirroring transform turns the triangles inside out; flip them back so outside stays counter-clockwise.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  vertices.reserve(vertices.size() + other.vertices.size());
  for (const Vertex& v : other.vertices) {
    Vertex moved = v;
    moved.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
    moved.normal = glm::normalize(normalMatrix * v.normal);
    moved.color = v.color * tint;
    vertices.push_back(moved);
  }
  indices.reserve(indices.size() + other.indices.size());
  // Leftover indices that do not form a whole triangle are dropped.
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    indices.push_back(base + other.indices[i]);
    // With 4 vertices already present, triangle 0, 1, 2 becomes 4, 5, 6, or 4, 6, 5 when mirrored.
    indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
    indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
  }
}

void MeshData::FixWinding() {
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vertex& a = vertices[indices[i]];
    const Vertex& b = vertices[indices[i + 1]];
    const Vertex& c = vertices[indices[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // A face pointing against the sum of its vertex normals gets two corners swapped. A product of
    // 0, as for a triangle without area, leaves the order alone.
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(indices[i + 1], indices[i + 2]);
  }
}

Bounds MeshData::ComputeBounds() const {
  if (vertices.empty()) return {};
  // Starting at a real vertex keeps the origin out of the box unless the mesh reaches it.
  Bounds b{vertices[0].position, vertices[0].position};
  for (const Vertex& v : vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
  }
  return b;
}

Mesh::Mesh(MeshData data, std::string name) : data_(std::move(data)), name_(std::move(name)), id_(nextMeshId++) {
  bounds_ = data_.ComputeBounds();
}

Mesh::~Mesh() {
  std::lock_guard lock(Released().mutex);
  Released().ids.push_back(id_);
}

void Mesh::SetData(MeshData data) {
  data_ = std::move(data);
  bounds_ = data_.ComputeBounds();
  // Caches compare this number, so without the step they would keep drawing the old geometry.
  ++version_;
}

std::vector<uint64_t> Mesh::TakeReleased() {
  std::lock_guard lock(Released().mutex);
  // Swapping in an empty list hands out each id once.
  return std::exchange(Released().ids, {});
}

}  // namespace engine
