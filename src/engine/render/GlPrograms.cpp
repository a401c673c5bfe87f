/*
 * Turns vertex and fragment source into linked GL programs on first request and caches the outcome
 * by shader name, failures included. Get looks in the cache, prepares one shared fallback, then
 * has Build compile, link and tabulate the uniforms. A name that fails is stored as a copy of the
 * fallback, so one GL id can sit under several names. Calls need a current GL context.
 */
#include "engine/render/GlPrograms.h"

#include "engine/base/Log.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

// Returns 0 on failure, an id GL never gives a shader, after deleting the failed object, so the
// caller owns only a nonzero result. The log is cut at 1023 characters.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  error = log;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlPrograms::~GlPrograms() {
  for (auto& [name, program] : programs_) {
    // Entries marked as fallback share fallback_.id, which is deleted once, below.
    if (!program.fallback) glDeleteProgram(program.id);
  }
  if (fallbackReady_) glDeleteProgram(fallback_.id);
}

bool GlPrograms::Build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource,
                       GlProgram& out) {
  std::string error;
  const std::string vs = desktop_ ? ForDesktopGl(vertexSource) : vertexSource;
  const std::string fs = desktop_ ? ForDesktopGl(fragmentSource) : fragmentSource;
  GLuint vertex = Compile(GL_VERTEX_SHADER, vs, error);
  // Skipped when the vertex stage failed, so `error` still holds that stage's log.
  GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fs, error) : 0;
  if (vertex == 0 || fragment == 0) {
    if (vertex) glDeleteShader(vertex);
    Log::Error("render: shader " + name + " does not compile: " + error);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // An attached shader is only flagged for deletion here; GL frees it along with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::Error("render: shader " + name + " does not link: " + log);
    glDeleteProgram(program);
    return false;
  }
  out.id = program;
  out.viewProj = glGetUniformLocation(program, "u_ViewProj");
  out.cameraPos = glGetUniformLocation(program, "u_CameraPos");
  out.lightDir = glGetUniformLocation(program, "u_LightDir");
  out.fogColor = glGetUniformLocation(program, "u_FogColor");
  out.fogRange = glGetUniformLocation(program, "u_FogRange");
  // Every uniform that is not one of the device's own is a material property of the same name.
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  int nextUnit = 0;
  // glUniform1i writes to the program in use, so this must come before the sampler units are set.
  glUseProgram(program);
  for (GLint i = 0; i < count; ++i) {
    char uniformName[128] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), sizeof uniformName, nullptr, &size, &type, uniformName);
    // Material properties start with an underscore: "_Color" is kept, "u_FogColor" is skipped.
    if (uniformName[0] != '_') continue;
    GlUniform uniform{PropertyId(uniformName), glGetUniformLocation(program, uniformName), type, -1};
    if (type == GL_SAMPLER_2D) {
      // Units count samplers only: with _MainTex, _Color and a second sampler, the samplers get 0
      // and 1.
      uniform.textureUnit = nextUnit++;
      glUniform1i(uniform.location, uniform.textureUnit);
    }
    out.properties.push_back(uniform);
  }
  return true;
}

const GlProgram& GlPrograms::Get(const std::string& name) {
  if (auto it = programs_.find(name); it != programs_.end()) return it->second;
  if (!fallbackReady_) {
    ShaderSource fallback = FallbackShaderSource();
    Build("fallback", fallback.vertex, fallback.fragment, fallback_);
    // Copies of fallback_ carry this flag into programs_, where the destructor checks it.
    fallback_.fallback = true;
    fallbackReady_ = true;
  }
  GlProgram program;
  std::optional<ShaderSource> source = BuiltinShaderSource(name);
  if (!source) {
    Log::Error("Shader not found: " + (name.empty() ? std::string("(none)") : name));
  }
  if (!source || !Build(name, source->vertex, source->fragment, program)) {
    program = fallback_;
  }
  // References into a std::map survive later insertions, so callers may hold the result while
  // other names load.
  return programs_[name] = program;
}

}  // namespace engine
