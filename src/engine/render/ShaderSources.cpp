/*
 * Holds the GLSL text of the built-in shaders and picks it by name. The pairs share one vertex
 * stage, whose outputs the fragment stages read by matching names. The Lit and Gradient fragments
 * are tails that need kLitHeader in front, which BuiltinShaderSource joins on; the others are
 * complete sources. ForDesktopGl swaps the version line, so a finished source must begin with
 * exactly kVersion, newline included.
 */
#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

constexpr std::string_view kVersion = "#version 300 es\n";

// The inverse transpose keeps normals perpendicular to the surface when the model matrix scales
// unevenly. It does not keep their length, so the lit fragments normalize again.
constexpr const char* kCommonVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_ViewProj;
out vec3 v_World;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
  vec4 world = a_Model * vec4(a_Position, 1.0);
  v_World = world.xyz;
  v_Normal = transpose(inverse(mat3(a_Model))) * a_Normal;
  v_Uv = a_Uv;
  v_Color = a_Color;
  gl_Position = u_ViewProj * world;
}
)";

// Shared lighting and fog for the lit shaders.
constexpr const char* kLitHeader = R"(#version 300 es
precision highp float;
in vec3 v_World;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;
uniform vec3 u_CameraPos;
uniform vec3 u_LightDir;
uniform vec4 u_FogColor;
uniform vec3 u_FogRange;
uniform float _Alpha;
vec3 Light(vec3 base, vec3 n) {
  float diffuse = max(dot(n, normalize(-u_LightDir)), 0.0);
  return base * (0.5 + 0.6 * diffuse);
}
vec3 Fog(vec3 color) {
  float distanceToCamera = length(u_CameraPos - v_World);
  float f = clamp((distanceToCamera - u_FogRange.x) / max(u_FogRange.y - u_FogRange.x, 0.001), 0.0, 1.0);
  return mix(color, u_FogColor.rgb, f * u_FogRange.z);
}
)";

// Has no version line because it follows kLitHeader. The rim is 0 where the surface faces the
// camera and 1 at the silhouette: a dot product of 0.5 with _RimPower 2 gives 0.25. The floor of
// 0.01 on the power avoids pow(0, 0), which GLSL leaves undefined. Rim is added after lighting but
// before fog, so fog hides it too.
constexpr const char* kLitFragment = R"(
uniform vec4 _Color;
uniform vec4 _RimColor;
uniform float _RimPower;
uniform sampler2D _MainTex;
void main() {
  vec3 n = normalize(v_Normal);
  vec4 tex = texture(_MainTex, v_Uv);
  vec3 color = Light(_Color.rgb * v_Color.rgb * tex.rgb, n);
  vec3 toCamera = normalize(u_CameraPos - v_World);
  float rim = pow(1.0 - clamp(dot(n, toCamera), 0.0, 1.0), max(_RimPower, 0.01));
  color += _RimColor.rgb * rim * _RimColor.a;
  o_Color = vec4(Fog(color), _Color.a * v_Color.a * tex.a * _Alpha);
}
)";

// A v of 0 gives _Color and 1 gives _Color2; the clamp stops extrapolation outside that range.
constexpr const char* kGradientFragment = R"(
uniform vec4 _Color;
uniform vec4 _Color2;
void main() {
  vec3 n = normalize(v_Normal);
  vec4 base = mix(_Color, _Color2, clamp(v_Uv.y, 0.0, 1.0)) * v_Color;
  o_Color = vec4(Fog(Light(base.rgb, n)), base.a * _Alpha);
}
)";

// Here a v of 1 gives _Color1 and 0 gives _Color2, with no lighting, fog or vertex colour.
constexpr const char* kBackgroundFragment = R"(#version 300 es
precision highp float;
in vec2 v_Uv;
out vec4 o_Color;
uniform vec4 _Color1;
uniform vec4 _Color2;
void main() {
  o_Color = mix(_Color2, _Color1, clamp(v_Uv.y, 0.0, 1.0));
}
)";

constexpr const char* kUnlitFragment = R"(#version 300 es
precision highp float;
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;
uniform vec4 _Color;
uniform float _Alpha;
uniform sampler2D _MainTex;
void main() {
  vec4 c = _Color * v_Color * texture(_MainTex, v_Uv);
  o_Color = vec4(c.rgb, c.a * _Alpha);
}
)";

// Unlike the unlit shader this has no _Alpha, so fading has to come through _Color, the vertex
// colour or the texture.
constexpr const char* kParticleFragment = R"(#version 300 es
precision highp float;
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
  o_Color = _Color * v_Color * texture(_MainTex, v_Uv);
}
)";

constexpr const char* kFallbackFragment = R"(#version 300 es
precision highp float;
out vec4 o_Color;
void main() {
  o_Color = vec4(1.0, 0.0, 1.0, 1.0);
}
)";

}  // namespace

std::optional<ShaderSource> BuiltinShaderSource(std::string_view name) {
  if (name == "Lit") return ShaderSource{kCommonVertex, std::string(kLitHeader) + kLitFragment};
  if (name == "Gradient") return ShaderSource{kCommonVertex, std::string(kLitHeader) + kGradientFragment};
  if (name == "BackgroundGradient") return ShaderSource{kCommonVertex, kBackgroundFragment};
  if (name == "UnlitTransparent") return ShaderSource{kCommonVertex, kUnlitFragment};
  if (name == "Particles") return ShaderSource{kCommonVertex, kParticleFragment};
  return std::nullopt;
}

ShaderSource FallbackShaderSource() { return {kCommonVertex, kFallbackFragment}; }

// substr clamps to the text's length, so an empty or shorter source just compares unequal and is
// copied unchanged.
std::string ForDesktopGl(std::string_view source) {
  if (source.substr(0, kVersion.size()) != kVersion) return std::string(source);
  return "#version 330 core\n" + std::string(source.substr(kVersion.size()));
}

}  // namespace engine
