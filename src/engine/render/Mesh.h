#pragma once
// Triangle meshes in CPU memory. A Mesh is shared (std::shared_ptr) by every renderer that shows it; the GL
// device uploads it on first use and again whenever its version changes. Winding: counter-clockwise seen from
// outside with the right-hand rule in world coordinates (the camera's z mirror is the device's business).

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
};

// Geometry being built: procedural shapes return it, and it composes (Append) before it becomes a Mesh.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  // Adds `other` moved by `transform` (normals by its inverse transpose); a tint multiplies vertex colours.
  void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f),
              const glm::vec4& tint = glm::vec4(1.0f));
  Bounds ComputeBounds() const;
  // Turns every triangle so it winds counter-clockwise around its vertices' normals (seen from outside):
  // shapes made by hand then need no care about index order.
  void FixWinding();
};

class Mesh {
 public:
  explicit Mesh(MeshData data = {}, std::string name = "");
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& Name() const { return name_; }
  const MeshData& Data() const { return data_; }
  void SetData(MeshData data);
  const Bounds& LocalBounds() const { return bounds_; }
  int TriangleCount() const { return static_cast<int>(data_.indices.size() / 3); }

  // Unique for the life of the process (never reused), so GPU caches can key on it safely.
  uint64_t Id() const { return id_; }
  uint32_t Version() const { return version_; }

  // Ids of meshes destroyed since the last call: the GL device frees their buffers.
  static std::vector<uint64_t> TakeReleased();

 private:
  MeshData data_;
  std::string name_;
  Bounds bounds_;
  uint64_t id_;
  uint32_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
