#include "game/ui/screens/run/DragHint.h"

#include <cmath>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/GameInput.h"

namespace pawbeat {

DragHint::DragHint(engine::GameObject* root) : root_(root) {
  if (!root_) return;
  hand_ = root_->GetTransform()->Find("Hand");
  root_->SetActive(false);
}

DragHint::~DragHint() { Hide(); }

void DragHint::Begin(bool newPlayer) {
  if (!root_ || learned_ || !newPlayer || showing_) return;
  showing_ = true;
  pressed_ = false;
  root_->SetActive(true);
  if (hand_) {
    const glm::vec3 at = hand_->LocalPosition();
    hand_->SetLocalPosition({-kSweepPixels, at.y, at.z});
    sweep_ = engine::TweenLocalPositionX(*hand_, kSweepPixels, kSweepSeconds)
                 .SetEase(engine::Ease::InOutSine)
                 .SetLoops(-1, engine::LoopType::Yoyo);
  }
  FrameUpdateManager::RegisterUpdate(FrameUpdateManager::Callback::Bind<&DragHint::OnUpdate>(this));
}

void DragHint::Hide() {
  if (!showing_) return;
  showing_ = false;
  sweep_.Kill();
  if (root_) root_->SetActive(false);
  FrameUpdateManager::RemoveUpdate(FrameUpdateManager::Callback::Bind<&DragHint::OnUpdate>(this));
}

void DragHint::OnUpdate() { Watch(GameInput::Main()); }

void DragHint::Watch(const engine::Input& input) {
  if (!showing_) return;
  if (!input.PointerHeld()) {
    pressed_ = false;
    return;
  }
  const float x = input.PointerPosition().x;
  if (!pressed_ || input.PointerPressedThisFrame()) {
    pressed_ = true;
    pressX_ = x;
    return;
  }
  if (std::fabs(x - pressX_) >= kSidewaysShare * static_cast<float>(engine::Screen::Width())) {
    learned_ = true;
    Hide();
  }
}

}  // namespace pawbeat
