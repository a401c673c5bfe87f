/*
 * Gathers the registration of the engine's and the game's component types in one call, to be made
 * before objects are built from templates.
 */
#include "game/core/ComponentTypes.h"

#include "engine/audio/AudioSourceComponent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiSystem.h"
#include "game/core/MainScript.h"
#include "game/presentation/CatModel.h"
#include "game/presentation/CatPen.h"
#include "game/ui/PanelContainer.h"

namespace pawbeat {

void RegisterComponentTypes() {
  engine::RegisterRenderComponents();
  engine::AudioSourceComponent::Register();
  engine::RegisterPhysicsComponents();
  engine::RegisterUiComponents();
  // The string is the name templates use, so changing it breaks those that name it.
  engine::ComponentRegistry::Register<PanelContainer>("PanelContainer");
  CatModel::Register();
  CatPenModel::Register();
  MainScript::Register();
}

}  // namespace pawbeat
