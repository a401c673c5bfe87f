#pragma once
// The driver of every tween: the frame loop calls Update once per frame with the frame's delta, after the update
// hub and before the late list. Tweens start playing when made and get their first step on the next Update;
// tweens made or killed by callbacks during an Update take effect safely (a new tween waits for the next frame).
//
// Time: a tween advances by delta × its own time scale × the global time scale, or by the unscaled delta × its
// own time scale when it ignores the global scale (screens that keep moving while a run is paused or sped up).
// A tween whose step is zero is not touched at all.
//
// Everything runs on the main thread. Update allocates nothing in the steady state.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tween/ShakeTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRandom.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager the game's frame loop drives.
  static TweenManager& Main();

  // One frame: `delta` drives scaled and unscaled tweens alike.
  void Update(float delta) { Update(delta, delta); }
  // One frame when the clocks differ: `scaledDelta` for ordinary tweens, `unscaledDelta` for those that
  // ignore the global time scale.
  void Update(float scaledDelta, float unscaledDelta);

  void SetTimeScale(float scale) { timeScale_ = scale; }
  float TimeScale() const { return timeScale_; }

  // --- making tweens ---
  // Tweens the value behind getter/setter to `end` over `seconds`, starting from the value read when the delay
  // has passed. `target` is the key for Kill(target) (usually the object that owns the value).
  template <TweenableValue T>
  Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(const T&)>> setter,
           const T& end, float seconds, const void* target = nullptr) {
    auto core = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, seconds);
    return Tween(Register(std::move(core), target));
  }
  // A value of its own, from `from` to `to`, handed to `onValue` on every step.
  template <TweenableValue T>
  Tween FromTo(const T& from, const T& to, float seconds, std::type_identity_t<std::function<void(const T&)>> onValue,
               const void* target = nullptr) {
    auto core = std::make_shared<ValueTween<T>>(nullptr, std::move(onValue), to, seconds);
    core->SetFrom(from);
    return Tween(Register(std::move(core), target));
  }
  // Calls `callback` after `seconds` (of scaled time unless the tween is told otherwise).
  Tween DelayedCall(float seconds, TweenCore::Callback callback, const void* target = nullptr);
  // An empty sequence, playing: fill it before the next Update.
  Sequence NewSequence(const void* target = nullptr);
  // Shakes the value behind getter/setter around where it stands when the shake starts.
  Tween Shake(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
              const ShakeSettings& settings, const void* target = nullptr);
  Tween Shake(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
              const ShakeSettings& settings, const void* target = nullptr);
  // Seeds the generator behind shakes.
  void SetRandomSeed(uint64_t seed) { random_.Seed(seed); }

  // --- killing ---
  // Kills every top-level tween and sequence whose target is `target` (tweens inside sequences go with their
  // sequence); returns how many.
  int Kill(const void* target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const void* target) const;
  // Tweens and sequences alive at the top level.
  int ActiveCount() const;

  // Back to a fresh manager: every tween is dropped without any callback, time scale 1, generator reseeded.
  void Reset();

 private:
  friend class TweenCore;
  friend class SequenceCore;

  std::shared_ptr<TweenCore> Register(std::shared_ptr<TweenCore> core, const void* target);
  void MarkForSweep() { sweepNeeded_ = true; }
  void RetargetSlot(size_t slot, const TweenCore* core, const void* target);
  void Sweep();

  std::vector<std::shared_ptr<TweenCore>> tweens_;
  std::vector<const void*> targets_;  // beside tweens_: kill by target scans this, not the tweens
  float timeScale_ = 1.0f;
  bool sweepNeeded_ = false;
  int updating_ = 0;
  TweenRandom random_;
};

}  // namespace engine
