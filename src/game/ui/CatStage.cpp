/*
 * Renders the display layer through a second camera into a texture and hands that to a UI image as
 * a sprite. Show builds camera, texture and sprite together the first time and afterwards only
 * sets the sprite and enables the camera.
 */
#include "game/ui/CatStage.h"

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/GameCommons.h"
#include "game/gameplay/PlayerManager.h"

namespace pawbeat {

void CatStage::Show(engine::Image* image, const View& view) {
  // The view is read only while building, so a later Show with another size or angle changes
  // nothing until Dispose has run.
  if (!camera_ && GameCommons::DisplayCamera) {
    texture_ = std::make_shared<engine::RenderTexture>(view.width, view.height, "CatStage");
    sprite_ = std::make_shared<engine::Sprite>();
    sprite_->name = "CatStage";
    sprite_->texture = texture_;
    sprite_->pixelSize = {static_cast<float>(view.width), static_cast<float>(view.height)};
    engine::GameObject* eye = engine::GameObject::Create("CatStageCamera", GameCommons::DisplayCamera->GetTransform());
    eye->GetTransform()->SetLocalEulerAngles(view.euler);
    camera_ = eye->AddComponent<engine::Camera>();
    camera_->SetFieldOfView(view.fieldOfView);
    camera_->SetCullingMask(1u << PlayerManager::kDisplayLayer);
    camera_->SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.0f});
    camera_->SetTargetTexture(texture_);
  }
  if (!camera_) return;
  if (image) {
    image->SetSprite(sprite_);
    image->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  }
  camera_->SetEnabled(true);
}

void CatStage::Hide() {
  if (camera_) camera_->SetEnabled(false);
}

void CatStage::Dispose() {
  if (camera_) engine::GameObject::Destroy(camera_->GetGameObject());
  // Without this reset Show would skip building and use a destroyed camera; the old sprite and
  // texture stay held until Show replaces them.
  camera_ = nullptr;
}

}  // namespace pawbeat
