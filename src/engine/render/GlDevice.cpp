// The GL device: draws batched draw lists with instancing (one call per batch), renders into render textures,
// and reads the back buffer for screenshots. GL 3.3 core on the desktop, the same calls as GLES 3.0.

#include <epoxy/gl.h>

#include <cstdio>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <variant>

#include "engine/base/Log.h"
#include "engine/render/GlPrograms.h"
#include "engine/render/GlResources.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

class GlDevice final : public RenderDevice {
 public:
  GlDevice() : programs_(epoxy_is_desktop_gl() != 0) {
    glGenBuffers(1, &instanceBuffer_);
    // Geometry is counter-clockwise from outside in world space; the camera's z mirror makes it clockwise on
    // screen.
    glFrontFace(GL_CW);
  }
  ~GlDevice() override { glDeleteBuffers(1, &instanceBuffer_); }

  void BeginFrame(glm::ivec2 size) override {
    stats_ = {};
    backBuffer_ = size;
    resources_.CollectReleased();
    // A swapped back buffer holds whatever it held before: where no camera clears (a menu camera that clears only
    // depth, an uncovered strip) the last frames would show through.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(barColour_.r, barColour_.g, barColour_.b, barColour_.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  void DrawView(const ViewSetup& view, const std::vector<DrawItem>& items) override;

  std::vector<uint8_t> ReadBackBuffer(glm::ivec2& size) override {
    size = backBuffer_;
    std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * size.y * 4);
    if (pixels.empty()) return pixels;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(size.x) * 4;
    for (int y = 0; y < size.y / 2; ++y) {
      std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                       pixels.begin() + (size.y - 1 - y) * row);
    }
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window has no meaningful alpha
    return pixels;
  }

  bool SaveScreenshot(const std::string& file) override {
    glm::ivec2 size;
    std::vector<uint8_t> pixels = ReadBackBuffer(size);
    if (pixels.empty()) {
      Log::Error("Screenshot: nothing drawn yet (" + file + ")");
      return false;
    }
    return WritePng(file, size.x, size.y, pixels);
  }

  bool IsNull() const override { return false; }

 private:
  void BindTarget(const ViewSetup& view);
  void ApplyState(const Material& material);
  void ApplyProperties(const GlProgram& program, const Material& material, const PropertyBlock* overrides);

  GlPrograms programs_;
  GlResources resources_;
  GLuint instanceBuffer_ = 0;
  // Size of the instance buffer's storage in bytes, not in matrices.
  size_t instanceCapacity_ = 0;
  glm::ivec2 backBuffer_{0, 0};
  std::vector<glm::mat4> instances_;
  std::vector<uint32_t> order_;
  bool glErrorReported_ = false;
};

void GlDevice::BindTarget(const ViewSetup& view) {
  if (view.target != nullptr) {
    glBindFramebuffer(GL_FRAMEBUFFER, resources_.Framebuffer(*view.target));
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glm::ivec4 vp(view.viewport);
  if (view.target == nullptr) vp += glm::ivec4(gameOrigin_, 0, 0);
  glViewport(vp.x, vp.y, vp.z, vp.w);
  glScissor(vp.x, vp.y, vp.z, vp.w);
  glEnable(GL_SCISSOR_TEST);  // a camera clears only its own rectangle
  glDepthMask(GL_TRUE);
  if (view.clear == ClearMode::Color) {
    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (view.clear == ClearMode::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
}

// Sets every state a material controls, switching off what it doesn't use, so nothing carries over
// from the material before.
void GlDevice::ApplyState(const Material& material) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(material.DepthWrite() ? GL_TRUE : GL_FALSE);
  if (material.Cull() == CullMode::Back) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  } else {
    glDisable(GL_CULL_FACE);
  }
  switch (material.Blend()) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
      // 0.75, where the colour factors would give 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
      break;
  }
}

// Walks the program's uniforms, not the material's properties, so properties the shader lacks are
// ignored. An override wins over the material's value. Each uniform is written even when unset,
// because a program keeps its old values and would show those of the previous material.
void GlDevice::ApplyProperties(const GlProgram& program, const Material& material, const PropertyBlock* overrides) {
  for (const GlUniform& uniform : program.properties) {
    const PropertyBlock::Value* value = overrides ? overrides->Find(uniform.propertyId) : nullptr;
    if (value == nullptr) value = material.Properties().Find(uniform.propertyId);
    if (uniform.textureUnit >= 0) {
      // A value of another type counts as unset; get_if gives null for it. The same holds for
      // floats and vectors below.
      const TexturePtr* texture = value ? std::get_if<TexturePtr>(value) : nullptr;
      glActiveTexture(GL_TEXTURE0 + uniform.textureUnit);
      glBindTexture(GL_TEXTURE_2D, resources_.Texture(texture ? texture->get() : nullptr));
      continue;
    }
    // Unset properties read as the shader's neutral values: white colours, opacity 1.
    if (uniform.type == GL_FLOAT) {
      const float* f = value ? std::get_if<float>(value) : nullptr;
      glUniform1f(uniform.location, f ? *f : (PropertyName(uniform.propertyId) == "_Alpha" ? 1.0f : 0.0f));
    } else if (uniform.type == GL_FLOAT_VEC4) {
      const glm::vec4* c = value ? std::get_if<glm::vec4>(value) : nullptr;
      glUniform4fv(uniform.location, 1, glm::value_ptr(c ? *c : glm::vec4(1.0f)));
    }
  }
}

void GlDevice::DrawView(const ViewSetup& view, const std::vector<DrawItem>& items) {
  ++stats_.views;
  BindTarget(view);
  const std::vector<Batch> batches = BuildBatches(items, order_);
  if (batches.empty()) return;

  // One upload of every model matrix in drawing order; each batch points its instance attributes at its slice.
  instances_.resize(order_.size());
  for (size_t i = 0; i < order_.size(); ++i) instances_[i] = items[order_[i]].model;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = instances_.size() * sizeof(glm::mat4);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

  const glm::mat4 viewProj = view.projection * view.view;
  const Material* boundMaterial = nullptr;
  const PropertyBlock* boundOverrides = nullptr;
  GLuint boundProgram = 0;
  for (const Batch& batch : batches) {
    if (batch.mesh == nullptr || batch.mesh->Data().indices.empty()) continue;
    const GlProgram& program = programs_.Get(batch.material->Shader());
    if (program.id == 0) continue;
    if (program.id != boundProgram) {
      glUseProgram(program.id);
      glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
      glUniform3fv(program.cameraPos, 1, glm::value_ptr(view.cameraPosition));
      glUniform3fv(program.lightDir, 1, glm::value_ptr(view.lightDirection));
      glUniform4fv(program.fogColor, 1, glm::value_ptr(view.fog.color));
      glUniform3f(program.fogRange, view.fog.start, view.fog.end, view.fog.enabled ? 1.0f : 0.0f);
      boundProgram = program.id;
      boundMaterial = nullptr;
    }
    if (batch.material != boundMaterial || batch.overrides != boundOverrides) {
      ApplyState(*batch.material);
      ApplyProperties(program, *batch.material, batch.overrides);
      boundMaterial = batch.material;
      boundOverrides = batch.overrides;
    }
    const GlMesh& mesh = resources_.Mesh(*batch.mesh);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint column = 0; column < 4; ++column) {
      const size_t offset = batch.first * sizeof(glm::mat4) + column * sizeof(glm::vec4);
      glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4), reinterpret_cast<void*>(offset));
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.count));
    ++stats_.drawCalls;
    stats_.items += static_cast<int>(batch.count);
    stats_.triangles += static_cast<int>(batch.count) * (mesh.indexCount / 3);
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  if (view.target != nullptr) {
    // A texture's picture is done: hand it to the driver now. Views into render targets can come many in a frame
    // (a page of portraits, one camera a cell); unflushed, a tiling rasteriser such as llvmpipe bins all of their
    // triangles into one scene before it draws any, and holds tens of megabytes of bins for that one frame.
    glFlush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // A GL error means a fault of ours, not of the content: say so once, not every frame.
  if (const GLenum error = glGetError(); error != GL_NO_ERROR && !glErrorReported_) {
    glErrorReported_ = true;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", error);
    Log::Error(std::string("Render: GL error ") + code);
  }
}

}  // namespace

std::unique_ptr<RenderDevice> CreateGlDevice() { return std::make_unique<GlDevice>(); }

}  // namespace engine
