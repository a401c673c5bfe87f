// The run's per-frame step: steering by drag, keys and stick, the scenery and items following the ball, progress, and
// the camera rig trailing the ball in the late step.

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/GameCommons.h"
#include "game/core/GameInput.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/PlayerManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/TrackDataCtrl.h"

namespace pawbeat {
namespace {

// Spherical interpolation of positions: the direction turns and the length changes evenly.
glm::vec3 Slerp(const glm::vec3& from, const glm::vec3& to, float t) {
  if (t >= 1.0f) return to;
  if (t <= 0.0f) return from;
  const float lengthFrom = glm::length(from);
  const float lengthTo = glm::length(to);
  if (lengthFrom < 1e-6f || lengthTo < 1e-6f) return from + (to - from) * t;
  const glm::vec3 a = from / lengthFrom;
  const glm::vec3 b = to / lengthTo;
  const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  const float sine = std::sin(angle);
  if (sine < 1e-5f) return from + (to - from) * t;
  const glm::vec3 direction = (std::sin((1.0f - t) * angle) * a + std::sin(t * angle) * b) / sine;
  return direction * (lengthFrom + (lengthTo - lengthFrom) * t);
}

float Lerp01(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void PlayerManager::OnUpdate() {
  const double position = SongPosition();
  TrackDataCtrl::Instance()->UpdateFinishTime(static_cast<float>(position));
  PlayingTime = static_cast<float>(position) + 0.5f;

  const engine::Input& input = GameInput::Main();
  if (!input.PointerHeld()) anchored = false;
  const bool dragging = input.PointerHeld() && input.TouchCount() == 1;
  if (player && player->playerTrans && dragging) {
    engine::Transform* ball = player->playerTrans;
    const glm::vec3 pointer(input.PointerPosition(), 0.0f);
    // A new touch anchors where the ball is, so it never jumps.
    if (input.PointerPressedThisFrame() || !anchored) {
      startPos = ball->LocalPosition();
      mousePos = pointer;
      anchored = true;
    }
    lastMousePos = pointer;
    tempPos = pointer - mousePos;
    const float offset = UserDataCtrl::Instance()->Sensitivity() * tempPos.x / static_cast<float>(screenWidth);
    const float x = std::clamp(startPos.x + offset, -MaxValue, MaxValue);
    targetPos = {x, startPos.y, startPos.z};
    const float factor = std::min(1.0f, engine::Time::DeltaTime() * moveScale * rateScale);
    ball->SetLocalPosition(Slerp(ball->LocalPosition(), targetPos, factor));
    // At the edge: anchor again, so dragging back moves the ball at once.
    if (std::fabs(x) >= MaxValue) {
      mousePos = pointer;
      startPos = ball->LocalPosition();
    }
  }
  if (player && player->playerTrans) {
    engine::Transform* ball = player->playerTrans;
    glm::vec3 local = ball->LocalPosition();
    const float moved = keySteering.Step(input, local.x, engine::Time::DeltaTime(), MaxValue, dragging) - local.x;
    if (moved != 0.0f) {
      local.x += moved;
      ball->SetLocalPosition(local);
      // The drag's anchor moves with the keys, so the finger's next move starts from where the ball is now.
      startPos.x += moved;
      targetPos.x += moved;
    }
  }

  UpdateBorderTrans();
  UpdateProgress();
}

void PlayerManager::UpdateBorderTrans() {
  const float left = cameraTrans ? cameraTrans->Position().x : 0.0f;
  blockManager->UpdateScenePos(left, player ? player->Pos() : glm::vec3(0.0f));
}

void PlayerManager::OnLateUpdate() {
  RunAwaitedHop();
  CameraMove();
}

void PlayerManager::CameraMove() {
  if (IsDied || !cameraTrans || !player) return;
  const float dt = engine::Time::DeltaTime();
  const glm::vec3 rig = cameraTrans->Position();
  const glm::vec3 ball = player->Pos();
  const float x = Lerp01(rig.x, ball.x, dt * moveRate);
  const float y = Lerp01(rig.y, GameCommons::CameraOriginPos.y, dt * cameraSpeed);
  cameraTrans->SetPosition({x, y, ball.z});
}

}  // namespace pawbeat
