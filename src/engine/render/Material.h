#pragma once
// A material: a shader by name, its named properties and how it blends. Renderers of one kind share one
// Material (recolouring it recolours them all: the palette of a track); a renderer that needs its own values
// takes an instance copy or overrides single properties with a PropertyBlock.
//
// Built-in shaders and the properties they read:
//   "Lit"                _Color, _RimColor, _RimPower, _Alpha, _MainTex; lit by one directional light, fogged
//   "Gradient"           _Color (near end), _Color2 (far end) along the mesh's v coordinate, _Alpha; lit, fogged
//   "BackgroundGradient" _Color1 (top), _Color2 (bottom) over the screen height; drawn behind everything
//   "UnlitTransparent"   _Color, _Alpha, _MainTex; vertex colours
//   "Particles"          _MainTex, _Color; per-particle colours and sprite-sheet frames come with the vertices

#include <memory>
#include <string>

#include "engine/render/PropertyBlock.h"

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Off };

class Material {
 public:
  explicit Material(std::string shader, std::string name = "");
  // An instance: the same shader and a copy of the properties, changed independently from then on.
  std::shared_ptr<Material> Clone() const;

  const std::string& Name() const { return name_; }
  const std::string& Shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  PropertyBlock& Properties() { return properties_; }
  const PropertyBlock& Properties() const { return properties_; }
  void SetFloat(std::string_view name, float value) { properties_.SetFloat(name, value); }
  void SetColor(std::string_view name, const glm::vec4& color) { properties_.SetColor(name, color); }
  void SetTexture(std::string_view name, TexturePtr texture) { properties_.SetTexture(name, std::move(texture)); }
  float GetFloat(std::string_view name, float fallback = 0.0f) const { return properties_.GetFloat(name, fallback); }
  glm::vec4 GetColor(std::string_view name, const glm::vec4& fallback = glm::vec4(1.0f)) const {
    return properties_.GetColor(name, fallback);
  }
  bool HasProperty(std::string_view name) const { return properties_.Has(name); }

  BlendMode Blend() const { return blend_; }
  void SetBlend(BlendMode blend) { blend_ = blend; }
  CullMode Cull() const { return cull_; }
  void SetCull(CullMode cull) { cull_ = cull; }
  bool DepthWrite() const { return depthWrite_; }
  void SetDepthWrite(bool write) { depthWrite_ = write; }
  // Higher queues draw later; transparent materials (>= 3000) are sorted back to front.
  int RenderQueue() const { return queue_; }
  void SetRenderQueue(int queue) { queue_ = queue; }
  bool IsTransparent() const { return queue_ >= 3000; }

 private:
  std::string shader_;
  std::string name_;
  PropertyBlock properties_;
  BlendMode blend_ = BlendMode::Opaque;
  CullMode cull_ = CullMode::Back;
  bool depthWrite_ = true;
  int queue_ = 2000;
};

using MaterialPtr = std::shared_ptr<Material>;

// The shared materials of the content, by name ("Tile", "LongTile", "Backdrop"); templates refer to them.
class MaterialLibrary {
 public:
  static void Register(const std::string& name, MaterialPtr material);
  // The registered material, else the one in "Material/NAME" (loaded once, see MaterialFile.h); an unknown or
  // broken one logs one error line and gives a material that draws the magenta placeholder.
  static MaterialPtr Get(const std::string& name);
  static bool Has(const std::string& name);
  static void Clear();
};

// Sensible defaults per built-in shader (queue, blending, depth writes, starting property values).
MaterialPtr MakeMaterial(const std::string& shader, const std::string& name = "");

}  // namespace engine
