/*
 * Turns a resource path into a cached node tree and builds live objects from it. Load parses a
 * path on first use and keeps the result, good or bad, until ClearCache. Instantiate then works in
 * two passes: Build creates the objects and components without Awake, and AwakenAll wakes the
 * finished copy, so an Awake hook finds the whole hierarchy in place and a failed build can be
 * dropped first. Building also writes to the cached tree, because MakeComponent stores prototypes
 * on its entries for later copies.
 */
#include "engine/scene/Template.h"

#include <fmt/format.h>

#include <cstdint>
#include <map>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/scene/ComponentHooks.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateNode.h"

namespace engine {
namespace {

constexpr const char* kCloneSuffix = "(Clone)";

// One of the two is filled: `loaded` on success, `error` otherwise. Load tells them apart by
// testing `loaded`.
struct CacheEntry {
  std::unique_ptr<Template> loaded;
  std::string error;  // the whole log line of a template that cannot be used
};

// The transparent comparator lets Load look up a string_view without building a string first.
std::map<std::string, CacheEntry, std::less<>>& Cache() {
  static std::map<std::string, CacheEntry, std::less<>> cache;
  return cache;
}

// "Prefab/Block/Block1" gives "Block1"; a path without a slash comes back whole.
std::string LastSegment(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

CacheEntry LoadEntry(std::string_view path) {
  CacheEntry entry;
  auto file = Resources::Locate(path);
  if (!file) {
    entry.error = fmt::format("scene: template {}: file not found ({}/{}.json)", path, Resources::Root(), path);
    return entry;
  }
  auto text = Resources::LoadText(path);
  if (!text) {
    entry.error = fmt::format("scene: template {}: cannot read {}", path, *file);
    return entry;
  }
  std::string error;
  auto root = ParseTemplate(*text, LastSegment(path), error);
  if (!root) {
    entry.error = fmt::format("scene: template {} ({}): {}", path, *file, error);
    return entry;
  }
  entry.loaded = std::make_unique<Template>(std::string(path), *file, std::move(root));
  return entry;
}

// The component of a template entry with its fields read, or nullptr with `error` set. A type that copies
// itself is read from JSON once: the first clean result is kept on the entry and later copies come from it.
std::unique_ptr<Component> MakeComponent(const TemplateComponent& entry, const TemplateNode& node, std::string& error) {
  std::uint64_t generation = ComponentRegistry::Generation();
  // A prototype counts only for the registry generation it was made under; after a change the
  // component is created through the registry again.
  if (entry.prototype && entry.prototypeGeneration == generation) {
    if (std::unique_ptr<Component> copy = entry.prototype->CopyFields()) {
      copy->SetEnabled(entry.enabled);
      return copy;
    }
  }
  // Dropped before anything below can fail, so an early return leaves no stale prototype behind.
  entry.prototype.reset();
  std::unique_ptr<Component> component = ComponentRegistry::Create(entry.type);
  if (!component) {
    error = fmt::format("unknown component type \"{}\" on {}", entry.type, node.where);
    return nullptr;
  }
  component->SetEnabled(entry.enabled);
  std::string fieldError;
  bool ok = false;
  // An exception from ReadFields, such as a JSON type error, becomes an ordinary template error
  // instead of escaping with a half-built copy in the scene.
  try {
    ok = component->ReadFields(entry.fields, fieldError);
  } catch (const std::exception& e) {
    fieldError = e.what();
  }
  if (!ok) {
    error = fmt::format("component \"{}\" on {}: {}", entry.type, node.where,
                        fieldError.empty() ? "fields rejected" : fieldError);
    return nullptr;
  }
  // Taken before the component joins an object, so it holds field values untouched by hooks. Null
  // when the type does not copy itself, and then each instantiation reads the JSON.
  entry.prototype = component->CopyFields();
  entry.prototypeGeneration = generation;
  return component;
}

// Builds the node's object and its subtree; components get their fields but no hooks yet.
bool Build(const TemplateNode& node, GameObject* object, const Template& owner, std::string& error) {
  Transform* transform = object->GetTransform();
  transform->SetLocalPosition(node.position);
  transform->SetLocalRotation(node.rotation);
  transform->SetLocalScale(node.scale);
  object->SetLayer(node.layer);
  // Set while the object has no components or children: there is nothing to notify yet, and
  // children created below start with the right activeInHierarchy.
  object->SetActive(node.active);
  for (const TemplateComponent& entry : node.components) {
    std::unique_ptr<Component> component = MakeComponent(entry, node, error);
    if (!component) return false;
    // False holds Awake back for AwakenAll, though Attach already queues the component for Start.
    object->AddComponent(std::move(component), false);
  }
  for (const auto& child : node.children) {
    if (!Build(*child, GameObject::Create(child->name, transform), owner, error)) return false;
  }
  return true;
}

// Parents wake before their children. Both loops index and ask for the size again on each step,
// since an Awake hook may add components or children and move the lists.
void AwakenAll(GameObject* object) {
  for (size_t i = 0; i < object->Components().size(); ++i) ComponentHooks::Awaken(object->Components()[i].get());
  Transform* transform = object->GetTransform();
  for (int i = 0; i < transform->ChildCount(); ++i) AwakenAll(transform->GetChild(i)->GetGameObject());
}

}  // namespace

TemplateComponent::TemplateComponent() = default;
TemplateComponent::TemplateComponent(TemplateComponent&&) noexcept = default;
TemplateComponent::~TemplateComponent() = default;

Template::Template(std::string path, std::string file, std::unique_ptr<TemplateNode> root)
    : path_(std::move(path)), file_(std::move(file)), root_(std::move(root)) {}
// Defined here because the header only forward-declares TemplateNode, and freeing `root_` needs
// the complete type.
Template::~Template() = default;

const std::string& Template::Name() const { return root_->name; }

GameObject* Template::Instantiate(Transform* parent) const {
  GameObject* object = Scene::Active().CreateObject(root_->name + kCloneSuffix, parent);
  std::string error;
  if (!Build(*root_, object, *this, error)) {
    // Nothing was awoken yet, so the half-built copy goes without any hook running.
    GameObject::DestroyImmediate(object);
    Log::Error(fmt::format("scene: template {} ({}): {}", path_, file_, error));
    return nullptr;
  }
  {
    // Keeps the hook depth above zero for the whole walk, so a DestroyImmediate called by an Awake
    // waits until the walk has ended.
    HookScope scope(object->GetScene());
    AwakenAll(object);
  }
  return object;
}

const Template* Templates::Load(std::string_view path) {
  auto& cache = Cache();
  auto it = cache.find(path);
  // A failed path is stored as well, so a file added later is not seen until ClearCache.
  if (it == cache.end()) it = cache.emplace(std::string(path), LoadEntry(path)).first;
  if (!it->second.loaded) {
    Log::Error(it->second.error);
    return nullptr;
  }
  return it->second.loaded.get();
}

GameObject* Templates::Instantiate(std::string_view path, Transform* parent) {
  const Template* loaded = Load(path);
  return loaded ? loaded->Instantiate(parent) : nullptr;
}

// Frees the templates with their prototypes, so pointers obtained from Load dangle afterwards.
void Templates::ClearCache() { Cache().clear(); }

}  // namespace engine
