#pragma once
// GLSL of the built-in shaders. Sources are written for GLSL ES 3.00 so they run on phones too; desktop GL 3.3
// core gets the same text with its version line swapped.
//
// Inputs every vertex shader shares: position (0), normal (1), uv (2), colour (3), and the per-instance model
// matrix (4-7). Uniforms that the device sets: u_ViewProj, u_CameraPos, u_LightDir, u_FogColor, u_FogRange (start,
// end, on), u_ScreenSize. Material properties arrive as uniforms of the same name ("_Color", "_Alpha" ...).

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct ShaderSource {
  std::string vertex;
  std::string fragment;
};

// The built-in shader of that name, or nullopt.
std::optional<ShaderSource> BuiltinShaderSource(std::string_view name);
// The solid magenta shader that stands in for a missing or broken one.
ShaderSource FallbackShaderSource();

// Replaces a leading "#version 300 es" with "#version 330 core" for desktop GL; other text is returned as is.
std::string ForDesktopGl(std::string_view source);

}  // namespace engine
