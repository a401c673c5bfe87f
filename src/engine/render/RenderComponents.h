#pragma once
// Registers the render module's component types ("MeshRenderer", "Camera", "ParticleSystem") with the scene's
// registry, so that templates can name them. Call once at start-up (and in tests that load templates).

namespace engine {

void RegisterRenderComponents();

}  // namespace engine
