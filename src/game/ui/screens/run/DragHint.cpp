/*
 * Shows a sweeping hand until the player first steers. Begin registers a check for every frame,
 * Watch looks for a drag, a key or the stick, and Learn records the lesson before Hide takes the
 * check off again. The showing_ flag keeps registering and removing in pairs.
 */
#include "game/ui/screens/run/DragHint.h"

#include <cmath>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/GameInput.h"
#include "game/gameplay/KeySteering.h"
#include "game/progress/PlayerSettings.h"

namespace pawbeat {

DragHint::DragHint(engine::GameObject* root) : root_(root) {
  if (!root_) return;
  hand_ = root_->GetTransform()->Find("Hand");
  root_->SetActive(false);
}

DragHint::~DragHint() { Hide(); }

bool DragHint::Learned() const { return learned_ || PlayerSettings::SteeringTaught(); }

void DragHint::Begin(bool newPlayer) {
  if (!root_ || !newPlayer || showing_ || Learned()) return;
  showing_ = true;
  // A finger already down is measured from where the first watched frame finds it, not from an
  // older press.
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
  const bool keys = input.KeyHeld(engine::Key::Left) || input.KeyHeld(engine::Key::Right) ||
                    input.KeyHeld(engine::Key::A) || input.KeyHeld(engine::Key::D);
  const bool stick = input.ControllerCount() > 0 && KeySteering::StickPosition(input.StickX()) != 0.0f;
  if (DraggedSideways(input) || keys || stick) Learn();
}

bool DragHint::DraggedSideways(const engine::Input& input) {
  if (!input.PointerHeld()) {
    pressed_ = false;
    return false;
  }
  const float x = input.PointerPosition().x;
  // The first held frame only sets the starting point. On a screen 1000 pixels wide, a press at
  // 400 counts as a drag once the finger reaches 430 or 370.
  if (!pressed_ || input.PointerPressedThisFrame()) {
    pressed_ = true;
    pressX_ = x;
    return false;
  }
  return std::fabs(x - pressX_) >= kSidewaysShare * static_cast<float>(engine::Screen::Width());
}

void DragHint::Learn() {
  // Kept beside the saved setting, so this object knows the lesson is over without relying on what
  // the setting reads back.
  learned_ = true;
  PlayerSettings::SetSteeringTaught();
  Hide();
}

}  // namespace pawbeat
