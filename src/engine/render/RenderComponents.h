#pragma once
// Registers the render module's component types ("MeshRenderer", "Camera", "ParticleSystem", "Animator") with
// the scene's registry, so that templates can name them. Call once at start-up (and in tests that load them).

namespace engine {

void RegisterRenderComponents();

}  // namespace engine
