/*
 * Keeps the table of shared materials by name and sets up new ones. MaterialLibrary::Get answers
 * from the table, else parses a JSON resource and adds the result, so callers asking for one name
 * share one object. MakeMaterial only builds a material; the caller registers it if it is to be
 * shared. The table has no lock, so calls must not overlap across threads.
 */
#include "engine/render/Material.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/render/MaterialFile.h"

namespace engine {
namespace {

// Built on first use, so statics in other files can register materials during startup.
std::map<std::string, MaterialPtr>& Library() {
  static std::map<std::string, MaterialPtr> library;
  return library;
}

}  // namespace

Material::Material(std::string shader, std::string name) : shader_(std::move(shader)), name_(std::move(name)) {}

// Render state is copied along with the properties. The copy is not registered, and the library
// keeps giving out the original.
std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  copy->name_ = name_ + " (Instance)";
  return copy;
}

// Replaces an entry of the same name; holders of the old material keep it.
void MaterialLibrary::Register(const std::string& name, MaterialPtr material) { Library()[name] = std::move(material); }

MaterialPtr MaterialLibrary::Get(const std::string& name) {
  auto it = Library().find(name);
  if (it != Library().end()) return it->second;
  if (std::optional<std::string> text = Resources::LoadText("Material/" + name)) {
    std::string error;
    // The last argument turns parse exceptions into a discarded value, tested below.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    MaterialPtr loaded = json.is_discarded() ? nullptr : MaterialFromJson(json, name, error);
    // Only a successful load enters the table.
    if (loaded) return Library()[name] = loaded;
    Log::Error("Material " + name + ": " + (error.empty() ? "malformed JSON" : error));
    return std::make_shared<Material>("", "broken " + name);
  }
  Log::Error("Material not found: " + name);
  // A missing shader name renders magenta in the device, which is the visible placeholder.
  return std::make_shared<Material>("", "missing " + name);
}

// Looks at the table only, so a material file not loaded yet gives false.
bool MaterialLibrary::Has(const std::string& name) { return Library().count(name) != 0; }

void MaterialLibrary::Clear() { Library().clear(); }

MaterialPtr MakeMaterial(const std::string& shader, const std::string& name) {
  auto material = std::make_shared<Material>(shader, name);
  material->SetColor("_Color", glm::vec4(1.0f));
  material->SetFloat("_Alpha", 1.0f);
  if (shader == "Lit") {
    material->SetColor("_RimColor", glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    material->SetFloat("_RimPower", 3.0f);
  } else if (shader == "Gradient") {
    material->SetColor("_Color2", glm::vec4(1.0f));
  } else if (shader == "BackgroundGradient") {
    material->SetColor("_Color1", glm::vec4(0.3f, 0.5f, 0.9f, 1.0f));
    material->SetColor("_Color2", glm::vec4(0.9f, 0.6f, 0.8f, 1.0f));
    // Below the default queue of 2000, so it draws first; without depth writes it cannot hide what
    // follows.
    material->SetRenderQueue(1000);
    material->SetDepthWrite(false);
    material->SetCull(CullMode::Off);
  } else if (shader == "UnlitTransparent" || shader == "Particles") {
    // 3000 is where IsTransparent begins to hold, which puts these in the back-to-front sorting.
    material->SetRenderQueue(3000);
    material->SetBlend(shader == "Particles" ? BlendMode::Additive : BlendMode::Alpha);
    material->SetDepthWrite(false);
    // Closed meshes would blend their back faces too; particles are camera-facing quads either way.
    material->SetCull(shader == "Particles" ? CullMode::Off : CullMode::Back);
  }
  return material;
}

}  // namespace engine
