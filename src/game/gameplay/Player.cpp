#include "game/gameplay/Player.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/config/ColorListManager.h"
#include "game/config/ColorParse.h"
#include "game/config/PlayerInfoManager.h"
#include "game/config/RandomOrder.h"
#include "game/core/Common.h"
#include "game/core/GameCommons.h"
#include "game/core/GameTools.h"
#include "game/presentation/GamePoolManager.h"

namespace pawbeat {
namespace {

constexpr glm::vec3 kFlyEffectPos{0.0f, 0.7f, -0.3f};
constexpr float kJumpHeight = 0.5f;
// Time for each half of the hop, so the whole hop lasts 0.4 s.
constexpr float kJumpHalfSeconds = 0.2f;

// Balls with an idle clip of their own; every other ball picks variant 1 or 2.
bool HasOwnIdle(int id) {
  switch (id) {
    case 8:
    case 13:
    case 14:
    case 16:
    case 17:
    case 27:
    case 28:
      return true;
    default:
      return false;
  }
}

// A plain sphere standing in for a ball whose template is missing.
engine::GameObject* MakeStandIn(const std::string& name, engine::Transform* parent) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  engine::GameObject* body = engine::GameObject::Create("body", object->GetTransform());
  body->GetTransform()->SetLocalPosition({0.0f, 0.3f, 0.0f});
  body->GetTransform()->SetLocalScale(glm::vec3(0.6f));
  body->AddComponent<engine::MeshRenderer>(engine::BuiltinMesh("Sphere"), engine::MakeMaterial("Lit"));
  return object;
}

}  // namespace

Player::Player(int id, engine::Transform* parentTrans) : PlayerID(id) {
  // The argument only selects between two fixed parents: non-null puts the ball under the display
  // parent, null under the one used in play. The ball is not attached to the transform passed in.
  engine::Transform* parent = parentTrans ? GameCommons::DisplayPlayerTrans() : GameCommons::PlayerTrans();
  const std::string name = PlayerInfoManager::Instance()->GetPlayerPathByID(id);
  const std::string path = kFolder + name;
  if (!name.empty() && engine::Resources::Locate(path)) playerObj = GameTools::ResourceLoad(path, parent);
  if (!playerObj) {
    engine::Log::Error("Player: no ball model at " + path + " for ball " + std::to_string(id) + ", using a stand-in");
    playerObj = MakeStandIn(name.empty() ? "Player" + std::to_string(id) : name, parent);
  }
  playerTrans = playerObj->GetTransform();
  playerTrans->SetLocalPosition(glm::vec3(0.0f));
  playerAni = playerObj->GetComponent<engine::Animator>();
  if (!playerAni) playerAni = playerObj->GetComponentInChildren<engine::Animator>(true);
  if (auto* renderer = playerObj->GetComponentInChildren<engine::MeshRenderer>(true)) {
    playerMat = renderer->GetMaterial();
  }
  if (engine::Transform* trail = playerTrans->Find(kTrailName)) {
    particleSystem = trail->GetGameObject()->GetComponent<engine::ParticleSystem>();
  }
}

Player::~Player() { Dispose(); }

// Guards the animator calls that name a clip: false without an animator or when the controller
// lacks the state. A missing name is logged only the first time, because the insert succeeds once
// per name.
bool Player::HasClip(const std::string& aniName) {
  if (!playerAni) return false;
  const auto& controller = playerAni->Controller();
  if (controller && controller->HasState(aniName)) return true;
  if (missingClips.insert(aniName).second) {
    engine::Log::Info("Player " + std::to_string(PlayerID) + ": no clip " + aniName);
  }
  return false;
}

void Player::SetFlyEffect(bool state) {
  if (!playerObj) return;
  if (!state) {
    // Back to the pool's parking place, so the pool hands it out again and never keeps a pointer into this ball.
    if (flyEffectObj) {
      flyEffectObj->SetActive(false);
      flyEffectObj->GetTransform()->SetParent(GameCommons::EffectTrans, false);
      flyEffectObj->GetTransform()->SetPosition(Common::HidePos);
      flyEffectObj = nullptr;
    }
    return;
  }
  // A second call while the effect is on reuses the held object instead of taking another from the
  // pool.
  if (!flyEffectObj) flyEffectObj = GamePoolManager::Instance()->GetEffectObjByType(EffectPoolType::FlyEffect);
  if (!flyEffectObj) return;
  engine::Transform* effect = flyEffectObj->GetTransform();
  effect->SetParent(playerTrans, false);
  // Parent, scale and offset are set on each call, since a pooled object may carry values from its
  // last use.
  effect->SetLocalScale(glm::vec3(1.0f));
  effect->SetLocalPosition(kFlyEffectPos);
  flyEffectObj->SetActive(true);
}

// Turns the ball half round and keeps its sideways x, while height and forward offset return to 0.
// Callers must have a model, as playerTrans is not checked here.
void Player::FaceCamera() {
  playerTrans->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
  const glm::vec3 local = playerTrans->LocalPosition();
  playerTrans->SetLocalPosition({local.x, 0.0f, 0.0f});
}

void Player::PlayerInit() {
  if (!playerObj) return;
  PlayParticle(false);
  FaceCamera();
  if (playerAni) {
    // Ball 13 gets IdleState 13, while ball 5 gets 1 plus the draw. It is set before the entry
    // clip starts, and also when that clip is missing.
    playerAni->SetInteger("IdleState", HasOwnIdle(PlayerID) ? PlayerID : 1 + RandomOrder::Draw(2));
    if (HasClip("Cat_ruchang")) playerAni->CrossFade("Cat_ruchang", 0.0f);
  }
}

void Player::PlayParticle(bool isPlay) {
  if (!particleSystem) return;
  if (isPlay) {
    if (!particleSystem->IsPlaying()) particleSystem->Play();
  } else if (particleSystem->IsPlaying()) {
    particleSystem->Stop(true);
  }
}

// Restarts the clip from a rebound animator. The speed must be put back to 1 because
// UpdateAnimatorProgress leaves it at 0, which would freeze the clip.
void Player::PlayAnimator(const std::string& aniName) {
  if (!HasClip(aniName)) return;
  playerAni->Rebind();
  playerAni->SetSpeed(1.0f);
  playerAni->CrossFade(aniName, 0.0f);
}

// Shows one pose of the clip, with speed 0 so that it does not run on by itself. The caller moves
// it along by calling again with a new `progress`; PlayAnimator restores normal speed.
void Player::UpdateAnimatorProgress(const std::string& aniName, float progress) {
  if (!HasClip(aniName)) return;
  playerAni->Rebind();
  playerAni->SetSpeed(0.0f);
  playerAni->Play(aniName, 0, progress);
}

void Player::PlayJumpTween() {
  if (!playerTrans) return;
  // A hop begun during another replaces it, so two sequences never write the same height. The new
  // one rises from the current height to 0.5, then comes down to 0.
  engine::KillTweens(*playerTrans);
  engine::Sequence jump = engine::TweenManager::Main().NewSequence(playerTrans);
  jump.Append(engine::TweenLocalPositionY(*playerTrans, kJumpHeight, kJumpHalfSeconds));
  jump.Append(engine::TweenLocalPositionY(*playerTrans, 0.0f, kJumpHalfSeconds));
}

void Player::SetPlayerColor(int index) {
  const ColorList* row = ColorListManager::Instance()->GetColorListByID(index);
  // With no colour row, an empty rim entry or no material, the ball keeps its present rim colour.
  if (!row || row->playerRim.empty() || !playerMat) return;
  playerMat->SetColor("_RimColor", ParseHtmlColorOrWhite(row->playerRim));
}

void Player::SetPlayerState(bool state, bool showPlayerState) {
  if (!playerObj) return;
  // Activation comes before the trail and animator calls, so they work on an active model;
  // switching off stops the trail and ends there.
  playerObj->SetActive(state);
  if (particleSystem) particleSystem->Stop(true);
  if (!state) return;
  // False plays the entry clip and chooses an idle variant through PlayerInit; true goes straight
  // to the standing clip and leaves IdleState as it was.
  if (!showPlayerState) {
    PlayerInit();
    return;
  }
  PlayParticle(false);
  FaceCamera();
  if (playerAni && HasClip("Idel")) playerAni->CrossFade("Idel", 0.0f);
}

void Player::Reset() {
  if (playerTrans) playerTrans->SetLocalPosition(glm::vec3(0.0f));
}

void Player::Dispose() {
  // Makes a repeated call harmless, so the destructor can follow an explicit Dispose.
  if (!playerObj) return;
  // Tweens must end before the model is destroyed, or they would go on writing to a dead
  // transform.
  engine::KillTweens(*playerTrans);
  // The fly effects first: they hang under the model, and the pool holds them by pointer.
  if (GamePoolManager::HasInstance()) GamePoolManager::Instance()->DestroyPool(EffectPoolType::FlyEffect);
  flyEffectObj = nullptr;
  engine::GameObject::DestroyImmediate(playerObj);
  playerObj = nullptr;
  playerTrans = nullptr;
  playerAni = nullptr;
  playerMat = nullptr;
  particleSystem = nullptr;
}

glm::vec3 Player::Pos() const { return playerTrans ? playerTrans->Position() : glm::vec3(0.0f); }

}  // namespace pawbeat
