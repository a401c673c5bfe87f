#pragma once
// Internal to the GL device: GPU copies of meshes and textures, uploaded on first use and when their version
// changes, freed when the CPU object is gone.

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

struct GlMesh {
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  GLsizei indexCount = 0;
  uint32_t version = 0;
};

struct GlTexture {
  GLuint texture = 0;
  GLuint framebuffer = 0, depth = 0;  // render targets only
  uint32_t version = 0;
  int width = 0, height = 0;  // of the allocated storage
  GLenum format = 0;
};

class GlResources {
 public:
  GlResources();
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  // The VAO has the vertex attributes bound; the instance attributes are set per batch by the device.
  const GlMesh& Mesh(const engine::Mesh& mesh);
  GLuint Texture(const engine::Texture* texture);  // nullptr: plain white
  // The framebuffer of a render target (created with its colour texture and depth buffer).
  GLuint Framebuffer(const RenderTexture& target);
  // Frees what belongs to destroyed meshes and textures.
  void CollectReleased();

 private:
  GlTexture& TextureEntry(const engine::Texture& texture);
  // Uploads rows [begin, end) (from the image's top) into the allocated storage.
  void UploadRows(const engine::Texture& texture, int begin, int end);

  std::unordered_map<uint64_t, GlMesh> meshes_;
  std::unordered_map<uint64_t, GlTexture> textures_;
  GLuint white_ = 0;
};

}  // namespace engine
