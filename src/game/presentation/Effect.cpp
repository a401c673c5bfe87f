/*
 * Runs one pooled particle object through repeated plays: the constructor fetches it and starts
 * the first, a timer ends each timed play, and the end parks the object where its pool counts it
 * free. The object pointer survives parking, so the same effect can be replayed without asking the
 * pool again.
 */
#include "game/presentation/Effect.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/core/Common.h"
#include "game/core/Timer.h"
#include "game/presentation/GamePoolManager.h"

namespace pawbeat {

Effect::Effect(EffectPoolType effectType, const glm::vec3& pos, float durTime) {
  effectTrans = GamePoolManager::Instance()->GetEffectObjByType(effectType);
  PlayParticleState(true, pos, durTime);
}

// The timer's callback is bound to a raw this, so it must be cancelled before the effect goes.
Effect::~Effect() { Timer::Cancel(timer); }

void Effect::PlayParticleState(bool state, const glm::vec3& pos, float durTime) {
  if (!effectTrans) {
    // No object (a missing template, already logged): the play still runs its course so callers see a lifetime.
    IsPlaying = state;
  } else {
    if (particles.empty()) particles = effectTrans->GetComponentsInChildren<engine::ParticleSystem>(true);
    effectTrans->GetTransform()->SetPosition(pos);
    for (engine::ParticleSystem* particle : particles) particle->Stop(true);
    if (state) {
      IsPlaying = true;
      for (engine::ParticleSystem* particle : particles) particle->Play();
    }
  }
  if (state && durTime > 0.0f) {
    // A replay drops the countdown of the earlier play, which would otherwise end this one early.
    Timer::Cancel(timer);
    timer = Timer::Register(durTime, Timer::CompleteCallback::Bind<&Effect::OnTimeDone>(this));
  }
}

void Effect::OnTimeDone() {
  IsPlaying = false;
  Timer::Cancel(timer);
  timer.reset();
  if (effectTrans) PlayParticleState(false, Common::HidePos, 0.0f);
}

void Effect::Dispose() {
  Timer::Cancel(timer);
  timer.reset();
  particles.clear();
  effectTrans = nullptr;
  IsPlaying = false;
}

}  // namespace pawbeat
