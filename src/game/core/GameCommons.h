#pragma once
// The registry of the scene objects the game reaches by fixed paths, the aspect-ratio factor of the screen and
// the camera presets of the menu screens. Filled once at start-up (OnAwaken) and never refreshed: the scene is
// never reloaded. A path the scene lacks leaves its field empty.

#include <glm/vec3.hpp>

#include "engine/base/Delegate.h"

namespace engine {
class AudioSource;
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace pawbeat {

struct GameCommons {
  static inline engine::GameObject* ScenesParents = nullptr;
  static inline engine::GameObject* playerObj = nullptr;
  static inline engine::GameObject* displayPlayerObj = nullptr;
  static inline engine::AudioSource* MusicSource = nullptr;
  static inline engine::AudioSource* BGSource = nullptr;
  static inline engine::AudioSource* ShotSource = nullptr;
  static inline engine::GameObject* MainObj = nullptr;
  static inline engine::Transform* SceneCameraTrans = nullptr;
  static inline engine::Transform* playerCameraTrans = nullptr;
  static inline engine::Camera* PlayerCamera = nullptr;
  static inline engine::Camera* DisplayCamera = nullptr;
  static inline engine::Transform* EffectTrans = nullptr;
  static inline engine::Camera* UICamera = nullptr;
  static inline engine::Transform* FirstLayer = nullptr;
  static inline engine::Transform* SecondLayer = nullptr;
  static inline engine::Transform* ThirdLayer = nullptr;
  static inline engine::Transform* BlockParent = nullptr;
  static inline float AspectRatio = 1.0f;

  static engine::Transform* ScenesParentTrans();
  static engine::Transform* PlayerTrans();
  static engine::Transform* DisplayPlayerTrans();

  // Camera presets: local positions under the camera rig root, angles in Euler degrees.
  static constexpr glm::vec3 CameraOriginPos{0.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 DiedCameraPos{0.0f, 2.23f, -5.0f};
  static constexpr glm::vec3 DisplayCameraPos{0.0f, 2.23f, -5.0f};
  static constexpr glm::vec3 StoreCameraPos{0.0f, 1.8f, -4.75f};
  static constexpr glm::vec3 StoreEuler{14.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 SongCameraPos{0.0f, 2.2f, -5.1f};
  static constexpr glm::vec3 SongEuler{16.0f, 0.5f, 0.0f};
  static constexpr glm::vec3 DailyPos{0.0f, 1.75f, -3.96f};
  // The revive and daily screens show their cat nearer eye level and higher up, above the countdown ring and the
  // chest card: from DisplayCameraPos and DailyPos it stood low and was seen from above. The revive screen's
  // camera stands 2.6 from the middle of the cat, 25 degrees to its side and looking 8 degrees down: the
  // three-quarter view of the home screen's cat.
  static constexpr glm::vec3 ReviveViewPos{-1.088f, 0.612f, -2.334f};
  static constexpr glm::vec3 ReviveViewEuler{8.0f, 25.0f, 0.0f};
  // The daily screen's, 3 from the middle of the cat and its bowl, 20 degrees to the bowl's side (so the cat
  // does not hide it), 8 degrees down.
  static constexpr glm::vec3 DailyViewPos{1.206f, 0.668f, -2.742f};
  static constexpr glm::vec3 DailyViewEuler{8.0f, -20.0f, 0.0f};
  static constexpr glm::vec3 SceneCameraPos{0.0f, 3.3f, -6.0f};
  static constexpr glm::vec3 SceneCameraShopPos{0.0f, 1.55f, -5.3f};

  // Looks up the scene objects, then computes the aspect-ratio factor.
  static void OnAwaken();
  static void Init();
  static void InitParam();

  // 0: the in-run camera; 1-6: the display camera placed for a menu screen (2 shows neither).
  static void SetCameraState(int state);
  // 1: pulls the in-run camera back to the run offset over 0.5 s, then calls `callBack`; any other state puts it
  // at the showcase offset at once and never calls back.
  static void SetSceneCameraPos(int state, engine::Delegate<void()> callBack = {});

  // Empties the registry (tests).
  static void Reset();
};

}  // namespace pawbeat
