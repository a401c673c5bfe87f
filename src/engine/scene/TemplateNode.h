#pragma once
// Internal to the scene module: the checked, parsed form of a template document, kept in the cache and copied
// into new objects on each instantiation.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Component;

struct TemplateComponent {
  TemplateComponent();
  TemplateComponent(TemplateComponent&&) noexcept;
  ~TemplateComponent();

  std::string type;
  nlohmann::json fields;  // the whole entry, "type" included
  bool enabled = true;
  // The fields as the first clean copy read them, for a type that can copy itself (Component::CopyFields); later
  // copies start from it instead of the registry and the JSON. Only valid while the registry is the one it was
  // made under: a type replaced or removed since is built (or refused) from scratch again.
  mutable std::unique_ptr<Component> prototype;
  mutable std::uint64_t prototypeGeneration = 0;
};

struct TemplateNode {
  std::string name;
  std::string where;  // path of the node inside the template ("Block1/Top"), for error lines
  bool active = true;
  int layer = 0;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::vector<TemplateComponent> components;
  std::vector<std::unique_ptr<TemplateNode>> children;
};

// Parses and checks a template document. On failure returns nullptr and sets `error` to what is wrong, without
// the file name (the caller adds it). `defaultName` names the root when the document gives no "name".
std::unique_ptr<TemplateNode> ParseTemplate(const std::string& text, const std::string& defaultName,
                                            std::string& error);

}  // namespace engine
