/*
 * Turns template text into a tree of TemplateNode objects ready to be copied into a scene.
 * ParseTemplate reads the text into a JSON document, then ReadNode checks one object and calls
 * itself for its children, leaning on ReadVector and ReadComponents for the nested parts. An
 * absent optional key leaves the default from TemplateNode. The first fault sets `error` and a
 * null result travels up through the recursion, so no half-built tree reaches the caller.
 */
#include <fmt/format.h>

#include "engine/base/BoundedJson.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/scene/TemplateNode.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

using nlohmann::json;

// An absent key is a success and leaves `out` as it was, so the caller sets the default before the
// call.
bool ReadVector(const json& node, const char* key, glm::vec3& out, const std::string& where, std::string& error) {
  auto it = node.find(key);
  if (it == node.end()) return true;
  bool ok = it->is_array() && it->size() == 3;
  // `ok` in the loop condition keeps a non-array or a short array from being indexed.
  for (size_t i = 0; ok && i < 3; ++i) ok = fields::IsFloat((*it)[i]);
  if (!ok) {
    error = fmt::format("\"{}\" of {} must be an array of 3 numbers", key, where);
    return false;
  }
  out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  return true;
}

// Checks only what is common to all components: the type and the enabled flag. The type must
// already be registered when the template is parsed, or the whole template is refused.
bool ReadComponents(const json& node, TemplateNode& out, std::string& error) {
  auto it = node.find("components");
  if (it == node.end()) return true;
  if (!it->is_array()) {
    error = fmt::format("\"components\" of {} must be an array", out.where);
    return false;
  }
  for (const json& entry : *it) {
    auto type = entry.is_object() ? entry.find("type") : entry.end();
    // The is_object test comes first, so `type` is only dereferenced for an object that has the
    // key.
    if (!entry.is_object() || type == entry.end() || !type->is_string()) {
      error = fmt::format("a component of {} has no \"type\" text", out.where);
      return false;
    }
    TemplateComponent component;
    component.type = type->get<std::string>();
    if (!ComponentRegistry::Has(component.type)) {
      error = fmt::format("unknown component type \"{}\" on {}", component.type, out.where);
      return false;
    }
    if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
      if (!enabled->is_boolean()) {
        error = fmt::format("\"enabled\" of component \"{}\" on {} must be true or false", component.type, out.where);
        return false;
      }
      component.enabled = enabled->get<bool>();
    }
    // The whole entry is kept, so keys not checked here travel along in `fields`.
    component.fields = entry;
    out.components.push_back(std::move(component));
  }
  return true;
}

// A non-null `defaultName` means the name may be left out; children get nullptr and must carry
// their own.
std::unique_ptr<TemplateNode> ReadNode(const json& node, const std::string& parentWhere, const std::string* defaultName,
                                       std::string& error) {
  static const char* kKeys[] = {"name",  "active",     "layer",    "position", "rotation",
                                "scale", "components", "children", "comment"};
  auto out = std::make_unique<TemplateNode>();
  // Error lines use this label until the name is read; after that `where` identifies the node.
  std::string label = parentWhere.empty() ? "the root" : "a child of " + parentWhere;
  if (!node.is_object()) {
    error = fmt::format("{} is not an object", label);
    return nullptr;
  }
  auto name = node.find("name");
  if (name != node.end() && !name->is_string()) {
    error = fmt::format("\"name\" of {} must be text", label);
    return nullptr;
  }
  if (name == node.end() && !defaultName) {
    error = fmt::format("{} has no \"name\"", label);
    return nullptr;
  }
  out->name = name != node.end() ? name->get<std::string>() : *defaultName;
  // With parentWhere "Block1" and the name "Top" this gives "Block1/Top".
  out->where = parentWhere.empty() ? out->name : parentWhere + "/" + out->name;

  // A misspelt key such as "postion" is refused here instead of being silently ignored. "comment"
  // is accepted but its value is not read.
  for (const auto& [key, value] : node.items()) {
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (!known) {
      error = fmt::format("unknown key \"{}\" on {}", key, out->where);
      return nullptr;
    }
  }
  if (auto active = node.find("active"); active != node.end()) {
    if (!active->is_boolean()) {
      error = fmt::format("\"active\" of {} must be true or false", out->where);
      return nullptr;
    }
    out->active = active->get<bool>();
  }
  if (auto layer = node.find("layer"); layer != node.end()) {
    // The range is tested on the wide type before narrowing to int. A number written as 2.0 is a
    // float in JSON and is refused too.
    if (!layer->is_number_integer() || layer->get<long long>() < 0 || layer->get<long long>() > 31) {
      error = fmt::format("\"layer\" of {} must be a whole number 0-31", out->where);
      return nullptr;
    }
    out->layer = layer->get<int>();
  }
  glm::vec3 euler{0.0f};
  if (!ReadVector(node, "position", out->position, out->where, error) ||
      !ReadVector(node, "rotation", euler, out->where, error) ||
      !ReadVector(node, "scale", out->scale, out->where, error) || !ReadComponents(node, *out, error)) {
    return nullptr;
  }
  // A missing "rotation" leaves the angles at zero, which gives the identity rotation.
  out->rotation = QuatFromEulerDegrees(euler);

  if (auto children = node.find("children"); children != node.end()) {
    if (!children->is_array()) {
      error = fmt::format("\"children\" of {} must be an array", out->where);
      return nullptr;
    }
    for (const json& child : *children) {
      auto parsed = ReadNode(child, out->where, nullptr, error);
      if (!parsed) return nullptr;
      out->children.push_back(std::move(parsed));
    }
  }
  return out;
}

}  // namespace

std::unique_ptr<TemplateNode> ParseTemplate(const std::string& text, const std::string& defaultName,
                                            std::string& error) {
  json document;
  JsonReadError readError;
  if (!ReadBoundedJson(text, document, readError)) {
    error = readError.Describe(text);
    return nullptr;
  }
  // The empty parent path marks this node as the root.
  return ReadNode(document, "", &defaultName, error);
}

}  // namespace engine
