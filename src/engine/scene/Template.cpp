#include "engine/scene/Template.h"

#include "engine/scene/GameObject.h"

namespace engine {

struct TemplateNode {};

Template::Template(std::string path, std::string file, std::unique_ptr<TemplateNode> root)
    : path_(std::move(path)), file_(std::move(file)), root_(std::move(root)) {}
Template::~Template() = default;

const std::string& Template::Name() const { return path_; }
GameObject* Template::Instantiate(Transform* parent) const { return nullptr; }

const Template* Templates::Load(std::string_view path) { return nullptr; }
GameObject* Templates::Instantiate(std::string_view path, Transform* parent) { return nullptr; }
void Templates::ClearCache() {}

}  // namespace engine
