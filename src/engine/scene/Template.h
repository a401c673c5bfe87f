#pragma once
// Templates (prefabs): JSON documents that describe a hierarchy of objects with their transforms, activity,
// layers, components and children. A template is read and checked once per resource path and cached; each
// Instantiate builds a fresh copy whose root is named like the template plus "(Clone)". A template that cannot be
// used (missing file, malformed JSON, a component type nobody registered, a bad field) logs one error line
// naming the file and the fault, and instantiation yields nullptr. The format is described in
// docs/architecture/engine.md.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;
struct TemplateNode;

class Template {
 public:
  Template(std::string path, std::string file, std::unique_ptr<TemplateNode> root);
  ~Template();

  const std::string& Path() const { return path_; }
  const std::string& File() const { return file_; }
  const std::string& Name() const;

  // A new copy under `parent` (nullptr: a scene root). The template's transform values are local to the parent.
  // nullptr, with one error line, when a component rejects its fields.
  GameObject* Instantiate(Transform* parent = nullptr) const;

 private:
  std::string path_;
  std::string file_;
  std::unique_ptr<TemplateNode> root_;
};

class Templates {
 public:
  // The template at a resource path ("Prefab/Block/Block1" -> <assets>/Prefab/Block/Block1.json), or nullptr
  // with one error line. Failures are remembered too, and each failed call logs its line again.
  static const Template* Load(std::string_view path);
  static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
  static void ClearCache();
};

}  // namespace engine
