#pragma once
// One playing particle effect: a pooled effect object, its particle systems and the timer of its lifetime.
// When the lifetime ends the object goes back to the hiding point, where its pool counts it free again.

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "game/config/PoolType.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace pawbeat {

class Timer;

class Effect {
 public:
  // Takes an object of the type from its pool and plays it at `pos` for `durTime` seconds.
  Effect(EffectPoolType effectType, const glm::vec3& pos, float durTime);
  ~Effect();
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;

  // Play (true) or stop (false) at `pos`; a positive duration with `state` true ends the play after that many
  // seconds of game time, a non-positive one plays until something stops it.
  void PlayParticleState(bool state, const glm::vec3& pos, float durTime);
  // End of the lifetime: stop, clear and park the object.
  void OnTimeDone();
  // Cancels the timer and forgets the particle systems and the object.
  void Dispose();

  bool IsPlaying = false;
  engine::GameObject* effectTrans = nullptr;
  std::vector<engine::ParticleSystem*> particles;
  std::shared_ptr<Timer> timer;
};

}  // namespace pawbeat
