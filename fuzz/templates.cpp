// Any text as a template: parsed and instantiated with the game's component types (materials from the game's own
// assets), or refused with one line and nullptr; never a crash, never a half-built copy left in the scene.
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiSystem.h"
#include "game/presentation/CatModel.h"
#include "game/ui/PanelContainer.h"

namespace {

// A resource folder of our own whose "Material" folder points at the game's.
void PrepareAssets() {
  namespace fs = std::filesystem;
  const fs::path root = fuzzing::Scratch() / "assets";
  fs::create_directories(root / "Prefab");
  std::error_code ec;
  for (const char* folder : {"Material", "Cats", "Anim", "Texture"}) {
    fs::create_directory_symlink(fs::path(PAWBEAT_SOURCE_ASSETS) / folder, root / folder, ec);
  }
  engine::Resources::SetRoot(root.string());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  PrepareAssets();
  engine::AudioSystem::Open(engine::AudioOutput::Virtual);
  engine::RegisterRenderComponents();
  engine::AudioSourceComponent::Register();
  engine::RegisterPhysicsComponents();
  engine::RegisterUiComponents();
  engine::ComponentRegistry::Register<pawbeat::PanelContainer>("PanelContainer");
  pawbeat::CatModel::Register();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream file(fuzzing::Scratch() / "assets" / "Prefab" / "Fuzz.json", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Templates::ClearCache();
  engine::Scene::ResetActive();
  engine::GameObject* copy = engine::Templates::Instantiate("Prefab/Fuzz");
  if (!copy) FUZZ_CHECK(engine::Scene::Active().Roots().empty());
  engine::Scene::ResetActive();
  return 0;
}
