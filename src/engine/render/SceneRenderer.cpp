/*
 * Turns the live cameras and renderers into one DrawView call per camera. RenderFrame prepares the
 * screen and the device and orders the cameras; RenderCamera gathers the visible items and the
 * view's settings. The item list is a member refilled for each camera, so its memory is reused.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

void SceneRenderer::RenderFrame(glm::ivec2 screenSize) {
  RenderFrame(screenSize, {{0, 0}, screenSize}, {0.0f, 0.0f, 0.0f, 1.0f});
}

void SceneRenderer::RenderFrame(glm::ivec2 backBufferSize, const ScreenRect& game, glm::vec4 barColour) {
  Screen::SetSize(game.size);
  // Must come before BeginFrame, which fills the back buffer with the bar colour.
  device_.SetLetterbox(game.origin, barColour);
  device_.BeginFrame(backBufferSize);
  std::vector<Camera*> cameras = Camera::Live();
  // Works on a copy, leaving the live list in its own order. Depths 0, -1 and a texture camera at
  // 5 draw as 5, -1, 0; equal depths keep the order in which they became live.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    const bool ta = a->TargetTexture() != nullptr, tb = b->TargetTexture() != nullptr;
    if (ta != tb) return ta;
    return a->Depth() < b->Depth();
  });
  for (const Camera* camera : cameras) RenderCamera(*camera);
}

void SceneRenderer::RenderCamera(const Camera& camera) {
  const Transform* transform = camera.GetTransform();
  const glm::vec3 position = transform->Position();
  const glm::vec3 forward = transform->Forward();
  items_.clear();
  for (Renderer* renderer : Renderer::Live()) {
    if (camera.ShowsLayer(renderer->GetGameObject()->Layer())) renderer->AppendDrawItems(items_, position, forward);
  }
  ViewSetup view;
  view.view = camera.ViewMatrix();
  view.projection = camera.ProjectionMatrix();
  view.cameraPosition = position;
  view.viewport = camera.PixelRect();
  view.clear = camera.Clear();
  view.clearColor = camera.BackgroundColor();
  view.fog = RenderSettings::Fog();
  view.lightDirection = RenderSettings::LightDirection();
  view.target = camera.TargetTexture().get();
  device_.DrawView(view, items_);
}

}  // namespace engine
