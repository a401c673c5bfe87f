/*
 * Ties each render component class to its template name; the strings must match those in
 * templates, so renaming a class need not change them.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents() {
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<Animator>("Animator");
}

}  // namespace engine
