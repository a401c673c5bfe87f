/*
 * Keeps GL copies of meshes and textures in maps keyed by the CPU object's id, refreshing an entry
 * when its stored version differs from the object's. Texture and Framebuffer both go through
 * TextureEntry, which allocates storage and lets UploadRows fill it. CollectReleased later drops
 * the entries of destroyed objects. Everything here needs a current GL context, and a refresh
 * changes the current texture or vertex array binding.
 */
#include "engine/render/GlResources.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
// WebGL 2 has no texture swizzle: coverage goes up as white RGBA with the coverage as alpha (four times the
// bytes of the page, the same look).
constexpr GLenum kCoverageInternal = GL_RGBA8;
constexpr GLenum kCoverageFormat = GL_RGBA;
constexpr bool kCoverageSwizzled = false;

// All bytes start at 255 and only each fourth is replaced: coverage {0, 128} becomes 255, 255,
// 255, 0, 255, 255, 255, 128.
std::vector<uint8_t> WhiteWithAlpha(const std::vector<uint8_t>& coverage) {
  std::vector<uint8_t> rgba(coverage.size() * 4, 255);
  for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
  return rgba;
}
#else
constexpr GLenum kCoverageInternal = GL_R8;
constexpr GLenum kCoverageFormat = GL_RED;
constexpr bool kCoverageSwizzled = true;
#endif

}  // namespace

GlResources::GlResources() {
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter expects mipmaps; without them this texture would be incomplete
  // and not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlResources::~GlResources() {
  for (auto& [id, mesh] : meshes_) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
  }
  for (auto& [id, texture] : textures_) {
    glDeleteTextures(1, &texture.texture);
    // Zero unless Framebuffer was called for this texture.
    if (texture.framebuffer) glDeleteFramebuffers(1, &texture.framebuffer);
    if (texture.depth) glDeleteRenderbuffers(1, &texture.depth);
  }
  glDeleteTextures(1, &white_);
}

const GlMesh& GlResources::Mesh(const engine::Mesh& mesh) {
  // A new entry starts at version 0, so a mesh's version must differ from 0 for its first upload.
  // The returned reference holds until the entry is erased, even if the map rehashes.
  GlMesh& gl = meshes_[mesh.Id()];
  if (gl.version == mesh.Version()) return gl;
  // Later versions refill the same GL objects, so the names are generated once.
  if (gl.vao == 0) {
    glGenVertexArrays(1, &gl.vao);
    glGenBuffers(1, &gl.vertexBuffer);
    glGenBuffers(1, &gl.indexBuffer);
  }
  const MeshData& data = mesh.Data();
  glBindVertexArray(gl.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array records the index buffer binding, so this must happen while it is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  // Each pointer call also captures the buffer bound to GL_ARRAY_BUFFER, so the vertex buffer has
  // to be bound by now.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  // Locations 4 to 7 advance once per instance instead of once per vertex. Their pointers are not
  // set here.
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(4 + column);
    glVertexAttribDivisor(4 + column, 1);
  }
  // Unbound so that a later index buffer binding cannot alter this mesh's vertex array.
  glBindVertexArray(0);
  gl.indexCount = static_cast<GLsizei>(data.indices.size());
  gl.version = mesh.Version();
  return gl;
}

// Expects the texture to be bound to GL_TEXTURE_2D with storage of its full size already
// allocated.
void GlResources::UploadRows(const engine::Texture& texture, int begin, int end) {
  // Images come with their top row first; GL's v runs up from the bottom row, as a render target's does, so
  // rows go up bottom first and uv (0, 0) is the bottom-left of every texture. They are turned over a band at a
  // time, so a big page never needs a second full copy.
  const std::vector<uint8_t>& pixels = texture.Pixels();
  const size_t row = static_cast<size_t>(texture.Width()) * texture.BytesPerPixel();
  if (pixels.size() < row * texture.Height()) return;  // the image could not be had again: left as it is
  // A band is about 1 MiB: a 4096-pixel RGBA row takes 16384 bytes, giving 64 rows. The inner max
  // avoids dividing by zero, and the outer one keeps a band at one row or more so the loop
  // advances.
  const int band = std::max(1, static_cast<int>((size_t{1} << 20) / std::max<size_t>(row, 1)));
  std::vector<uint8_t> flipped;
  const GLenum format = texture.Format() == TextureFormat::Alpha8 ? kCoverageFormat : GL_RGBA;
  // Rows are packed without padding. With GL's default alignment of 4, a one-byte-per-pixel row 5
  // pixels wide would be read as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Bands from the bottom of the image up: GL rows [H - bottom, H - top).
  for (int bottom = end; bottom > begin; bottom -= band) {
    const int top = std::max(begin, bottom - band);
    const int rows = bottom - top;
    // Sized anew for each band, since the last may be shorter and the WebGL path leaves the vector
    // four times as long.
    flipped.resize(row * rows);
    for (int i = 0; i < rows; ++i) {
      std::copy_n(pixels.begin() + static_cast<ptrdiff_t>((bottom - 1 - i) * row), row,
                  flipped.begin() + static_cast<ptrdiff_t>(i * row));
    }
#ifdef __EMSCRIPTEN__
    if (texture.Format() == TextureFormat::Alpha8) flipped = WhiteWithAlpha(flipped);
#endif
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, texture.Height() - bottom, texture.Width(), rows, format, GL_UNSIGNED_BYTE,
                    flipped.data());
  }
}

// Finds or creates the GL texture and brings it up to date. An unchanged version returns early
// without binding anything, so callers cannot count on the texture being bound afterwards.
GlTexture& GlResources::TextureEntry(const engine::Texture& texture) {
  GlTexture& gl = textures_[texture.Id()];
  if (gl.version == texture.Version()) return gl;
  if (gl.texture == 0) glGenTextures(1, &gl.texture);
  glBindTexture(GL_TEXTURE_2D, gl.texture);
  const bool alpha = texture.Format() == TextureFormat::Alpha8;
  const GLenum internal = alpha ? kCoverageInternal : GL_RGBA8;
  // An empty image still gets a 1x1 allocation.
  const int width = std::max(1, texture.Width()), height = std::max(1, texture.Height());
  // Storage is replaced only when its size or format changes; otherwise the old contents stay and
  // a partial upload is enough.
  const bool fresh = gl.width != width || gl.height != height || gl.format != internal;
  if (fresh) {
    // Null data reserves the storage and leaves its contents undefined until rows are uploaded or
    // drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, alpha ? kCoverageFormat : GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    gl.width = width;
    gl.height = height;
    gl.format = internal;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (alpha && kCoverageSwizzled) {
      // Coverage pages are one byte a pixel and sample as white with that alpha, for every shader alike.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
  }
  const GLint filter = texture.Smooth() ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // A render target gets its pixels by being drawn into, so nothing is uploaded for it.
  if (!texture.IsRenderTarget()) {
    // New storage needs every row. Existing storage needs only those changed since gl.version,
    // which is why the version is updated after this.
    const engine::Texture::Rows rows =
        fresh ? engine::Texture::Rows{0, texture.Height()} : texture.ChangedRowsSince(gl.version);
    if (rows.end > rows.begin) UploadRows(texture, rows.begin, rows.end);
  }
  gl.version = texture.Version();
  texture.MarkUploaded();
  return gl;
}

GLuint GlResources::Texture(const engine::Texture* texture) {
  // A texture that has no image also samples as white.
  if (texture == nullptr || !texture->HasImage()) return white_;
  return TextureEntry(*texture).texture;
}

GLuint GlResources::Framebuffer(const RenderTexture& target) {
  // Makes sure the colour texture has a name and storage before it is attached below.
  GlTexture& gl = TextureEntry(target);
  if (gl.framebuffer != 0) return gl.framebuffer;
  glGenFramebuffers(1, &gl.framebuffer);
  glGenRenderbuffers(1, &gl.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, gl.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target.Width(), target.Height());
  glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl.texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gl.depth);
  // The framebuffer is kept even when incomplete, so the error is logged once per target.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("RenderTexture: incomplete framebuffer for " + target.Name());
  }
  // Creation leaves the default framebuffer bound; the caller binds the returned one itself.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return gl.framebuffer;
}

// GL objects are deleted here rather than in the CPU objects' destructors, which may run on a
// thread without the GL context.
void GlResources::CollectReleased() {
  for (uint64_t id : engine::Mesh::TakeReleased()) {
    auto it = meshes_.find(id);
    // A mesh that was never drawn has no entry to free.
    if (it == meshes_.end()) continue;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vertexBuffer);
    glDeleteBuffers(1, &it->second.indexBuffer);
    meshes_.erase(it);
  }
  for (uint64_t id : engine::Texture::TakeReleased()) {
    auto it = textures_.find(id);
    if (it == textures_.end()) continue;
    glDeleteTextures(1, &it->second.texture);
    if (it->second.framebuffer) glDeleteFramebuffers(1, &it->second.framebuffer);
    if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
    textures_.erase(it);
  }
}

}  // namespace engine
