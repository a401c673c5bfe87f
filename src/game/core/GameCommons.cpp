/*
 * Resolves fixed scene paths into shared static pointers, then switches and moves the two 3D
 * cameras through them. OnAwaken has to run before the accessors and camera methods are of use:
 * until then, and again after Reset, the pointers are null and those methods return null or skip
 * the camera they lack. The pointers are borrowed from the scene, so GameReset runs the release
 * registered here before it resets the scene itself.
 */
#include "game/core/GameCommons.h"

#include "engine/audio/AudioSourceComponent.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "game/core/AppConstant.h"
#include "game/core/GameReset.h"
#include "game/ui/ScreenLanguage.h"

namespace pawbeat {
namespace {

constexpr float kReferenceAspect = 0.46153846f;  // 720 / 1560

engine::Transform* TransformAt(const char* path) {
  engine::GameObject* object = engine::GameObject::Find(path);
  return object ? object->GetTransform() : nullptr;
}

// Takes null and hands it on, so a lookup can be nested around TransformAt or Child and a missing
// object ends as a null field instead of a crash in Init.
template <typename T>
T* ComponentOn(engine::Transform* transform) {
  return transform ? transform->GetGameObject()->GetComponent<T>() : nullptr;
}

engine::Transform* Child(engine::Transform* parent, const char* name) { return parent ? parent->Find(name) : nullptr; }

// Enables the display camera and sets its pose relative to its parent, the "Game/SceneCamera"
// object, so moving that parent moves the preset view with it.
void PlaceDisplayCamera(const glm::vec3& position, const glm::vec3& euler) {
  if (!GameCommons::DisplayCamera) return;
  GameCommons::DisplayCamera->SetEnabled(true);
  engine::Transform* t = GameCommons::DisplayCamera->GetTransform();
  t->SetLocalPosition(position);
  t->SetLocalEulerAngles(euler);
}

// Initialising this constant is what registers the release: the comma operator drops the void
// result of the call and yields true.
const bool kRegistered = (GameReset::RegisterRelease([] { GameCommons::Reset(); }), true);

}  // namespace

engine::Transform* GameCommons::ScenesParentTrans() { return ScenesParents ? ScenesParents->GetTransform() : nullptr; }
engine::Transform* GameCommons::PlayerTrans() { return playerObj ? playerObj->GetTransform() : nullptr; }
engine::Transform* GameCommons::DisplayPlayerTrans() {
  return displayPlayerObj ? displayPlayerObj->GetTransform() : nullptr;
}

void GameCommons::OnAwaken() {
  (void)kRegistered;
  // The string tables before any screen takes its texts from them.
  ScreenLanguage::Apply();
  Init();
  InitParam();
}

void GameCommons::Init() {
  ScenesParents = engine::GameObject::Find("Game/Scenes");
  playerObj = engine::GameObject::Find("Game/Player");
  displayPlayerObj = engine::GameObject::Find("Game/DisplayPlayer");
  MusicSource = ComponentOn<engine::AudioSourceComponent>(TransformAt("Game/Audio/MusicSource"));
  BGSource = ComponentOn<engine::AudioSourceComponent>(TransformAt("Game/Audio/AudioSource"));
  ShotSource = ComponentOn<engine::AudioSourceComponent>(TransformAt("Game/Audio/ShotSource"));
  MainObj = engine::GameObject::Find("Game");
  // Has to be found before the two cameras below, which are looked up as its children; without it
  // both cameras stay null.
  SceneCameraTrans = TransformAt("Game/SceneCamera");
  playerCameraTrans = Child(SceneCameraTrans, "Camera");
  PlayerCamera = ComponentOn<engine::Camera>(playerCameraTrans);
  // The names cross over here: the child called "PlayerCamera" carries DisplayCamera, while the
  // PlayerCamera field comes from the child called "Camera".
  DisplayCamera = ComponentOn<engine::Camera>(Child(SceneCameraTrans, "PlayerCamera"));
  EffectTrans = TransformAt("Game/Effects");
  UICamera = ComponentOn<engine::Camera>(TransformAt("Game/UIRoot/UICamera"));
  FirstLayer = TransformAt("Game/UIRoot/FirstLayer");
  SecondLayer = TransformAt("Game/UIRoot/SecondLayer");
  ThirdLayer = TransformAt("Game/UIRoot/ThirdLayer");
  BlockParent = TransformAt("Game/Blocks");
}

// Folds the screen's width-to-height ratio around the reference so that the factor is 1 at the
// reference shape and grows in both directions. A 1080 x 1920 screen has 0.5625, wider than the
// reference, and gives about 1.219; 1080 x 2400 has 0.45, narrower, and gives about 1.026. The
// factor alone therefore does not tell a wide screen from a narrow one.
void GameCommons::InitParam() {
  float r = static_cast<float>(AppConstant::ScreenWidth) / static_cast<float>(AppConstant::ScreenHeight);
  AspectRatio = r >= kReferenceAspect ? r / kReferenceAspect : kReferenceAspect / r;
}

// The in-run camera is settled first, on for state 0 and off for the rest, and the switch then
// deals with the display camera alone. A state outside 0 to 6 turns the in-run camera off and
// leaves the display camera as it was.
void GameCommons::SetCameraState(int state) {
  if (PlayerCamera) PlayerCamera->SetEnabled(state == 0);
  switch (state) {
    case 0:
    case 2:
      if (DisplayCamera) DisplayCamera->SetEnabled(false);
      break;
    case 1:
      PlaceDisplayCamera(DisplayCameraPos, {20.0f, 0.0f, 0.0f});
      break;
    case 3:
      PlaceDisplayCamera(ReviveViewPos, ReviveViewEuler);
      break;
    case 4:
      PlaceDisplayCamera(StoreCameraPos, StoreEuler);
      break;
    case 5:
      PlaceDisplayCamera(SongCameraPos, SongEuler);
      break;
    case 6:
      PlaceDisplayCamera(DailyViewPos, DailyViewEuler);
      break;
    default:
      break;
  }
}

// Returns without calling back when the in-run camera was not found, even for state 1. The local
// copy of the pointer is what the tween's lambdas capture, so a running tween keeps to this
// transform even if the field changes.
void GameCommons::SetSceneCameraPos(int state, engine::Delegate<void()> callBack) {
  engine::Transform* camera = playerCameraTrans;
  if (!camera) return;
  if (state != 1) {
    camera->SetLocalPosition(SceneCameraShopPos);
    return;
  }
  // The tween starts from wherever the camera stands. From the showcase offset, y goes from 1.55
  // to 3.3 and z from -5.3 to -6 as GameLoop updates the tween manager.
  engine::TweenManager::Main()
      .To<glm::vec3>([camera] { return camera->LocalPosition(); },
                     [camera](const glm::vec3& p) { camera->SetLocalPosition(p); }, SceneCameraPos, 0.5f, camera)
      .OnComplete([callBack] {
        // The parameter defaults to an empty delegate, so it is tested before the call.
        if (callBack) callBack();
      });
}

// Forgets the objects without destroying them. The chained assignments group fields of the same
// pointer type; a new field has to join the chain of its own type.
void GameCommons::Reset() {
  ScenesParents = playerObj = displayPlayerObj = MainObj = nullptr;
  MusicSource = BGSource = ShotSource = nullptr;
  SceneCameraTrans = playerCameraTrans = EffectTrans = nullptr;
  FirstLayer = SecondLayer = ThirdLayer = BlockParent = nullptr;
  PlayerCamera = DisplayCamera = UICamera = nullptr;
  AspectRatio = 1.0f;
}

}  // namespace pawbeat
