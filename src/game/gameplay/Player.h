#pragma once
// One loaded ball: a cat model made from its template "Prefab/Player/<path of the ball table>", with its
// animator, its own copy of the first mesh renderer's material (so recolouring one ball leaves the others alone),
// the trail (child "tuowei") and the fly effect shown while it is invincible. A missing template gives one error
// line and a plain stand-in object, so a run still works; a clip the animator lacks is skipped (one info line per
// clip name).

#include <glm/vec3.hpp>
#include <set>
#include <string>

namespace engine {
class Animator;
class GameObject;
class Material;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace pawbeat {

class Player {
 public:
  static constexpr const char* kFolder = "Prefab/Player/";
  static constexpr const char* kTrailName = "tuowei";

  // Under GameCommons::DisplayPlayerTrans when `parentTrans` is given, else under GameCommons::PlayerTrans.
  explicit Player(int id, engine::Transform* parentTrans = nullptr);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  void SetFlyEffect(bool state);
  // The entrance: trail off, facing the camera, "Cat_ruchang", the idle variant chosen.
  void PlayerInit();
  void PlayParticle(bool isPlay);
  void PlayAnimator(const std::string& aniName);
  // Holds `aniName` at `progress` (0..1): the hop scrubs its clip rather than playing it.
  void UpdateAnimatorProgress(const std::string& aniName, float progress);
  void PlayJumpTween();
  void SetPlayerColor(int index);
  void SetPlayerState(bool state, bool showPlayerState);
  void Reset();
  // Kills the ball's tweens, destroys the fly effects and the model. Safe to call twice.
  void Dispose();

  // The ball's world position.
  glm::vec3 Pos() const;
  bool HasClip(const std::string& aniName);

  engine::GameObject* playerObj = nullptr;
  engine::Transform* playerTrans = nullptr;
  engine::Animator* playerAni = nullptr;
  int PlayerID = 0;
  engine::Material* playerMat = nullptr;
  engine::ParticleSystem* particleSystem = nullptr;
  engine::GameObject* flyEffectObj = nullptr;

 private:
  void FaceCamera();
  std::set<std::string> missingClips;
};

}  // namespace pawbeat
