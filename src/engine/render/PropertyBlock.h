#pragma once
// Named shader properties: colours and vectors (vec4), floats and textures, addressed by their shader names
// ("_Color", "_Color2", "_Alpha", "_RimColor", "_Color1", "_MainTex"). A Material carries one set; a renderer
// may carry a PropertyBlock of its own whose entries override the material's for that renderer only.

#include <cstdint>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// Interned property names: the same text always gives the same small id.
int PropertyId(std::string_view name);
const std::string& PropertyName(int id);

class PropertyBlock {
 public:
  using Value = std::variant<float, glm::vec4, TexturePtr>;
  struct Entry {
    int id;
    Value value;
  };

  void SetFloat(std::string_view name, float value) { Set(PropertyId(name), value); }
  void SetColor(std::string_view name, const glm::vec4& color) { Set(PropertyId(name), color); }
  void SetVector(std::string_view name, const glm::vec4& vector) { Set(PropertyId(name), vector); }
  void SetTexture(std::string_view name, TexturePtr texture) { Set(PropertyId(name), std::move(texture)); }
  void Set(int id, Value value);

  bool Has(std::string_view name) const { return Find(PropertyId(name)) != nullptr; }
  // The stored value, or `fallback` when the property is missing or of another kind.
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  glm::vec4 GetColor(std::string_view name, const glm::vec4& fallback = glm::vec4(1.0f)) const;
  TexturePtr GetTexture(std::string_view name) const;
  const Value* Find(int id) const;

  const std::vector<Entry>& Entries() const { return entries_; }
  bool IsEmpty() const { return entries_.empty(); }
  void Clear();

  // Changes with every Set or Clear; renderers batch blocks of equal content.
  uint64_t ContentHash() const;
  bool SameContent(const PropertyBlock& other) const;

 private:
  std::vector<Entry> entries_;  // sorted by id
  mutable uint64_t hash_ = 0;
  mutable bool hashValid_ = false;
};

}  // namespace engine
