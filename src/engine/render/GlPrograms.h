#pragma once
// Internal to the GL device: compiled shader programs by name, with their uniform table. A name without a
// built-in source, or a source that fails to compile, logs one error line (once per name) and is served by the
// magenta fallback program.

#include <epoxy/gl.h>

#include <map>
#include <string>
#include <vector>

namespace engine {

struct GlUniform {
  int propertyId;
  GLint location;
  GLenum type;
  int textureUnit;  // for samplers, else -1
};

struct GlProgram {
  GLuint id = 0;
  GLint viewProj = -1, cameraPos = -1, lightDir = -1, fogColor = -1, fogRange = -1;
  std::vector<GlUniform> properties;  // every other active uniform, by property name
  bool fallback = false;
};

class GlPrograms {
 public:
  GlPrograms(bool desktop) : desktop_(desktop) {}
  ~GlPrograms();
  GlPrograms(const GlPrograms&) = delete;
  GlPrograms& operator=(const GlPrograms&) = delete;

  const GlProgram& Get(const std::string& name);

 private:
  bool Build(const std::string& name, const std::string& vertex, const std::string& fragment, GlProgram& out);

  bool desktop_;
  std::map<std::string, GlProgram> programs_;
  GlProgram fallback_;
  bool fallbackReady_ = false;
};

}  // namespace engine
