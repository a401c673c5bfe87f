#include "game/core/ComponentTypes.h"

#include "engine/audio/AudioSourceComponent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderComponents.h"

namespace pawbeat {

void RegisterComponentTypes() {
  engine::RegisterRenderComponents();
  engine::AudioSourceComponent::Register();
  engine::RegisterPhysicsComponents();
}

}  // namespace pawbeat
