#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

TweenManager::TweenManager() {
  tweens_.reserve(1024);
  targets_.reserve(1024);
}

TweenManager::~TweenManager() { Reset(); }

TweenManager& TweenManager::Main() {
  static TweenManager manager;
  return manager;
}

std::shared_ptr<TweenCore> TweenManager::Register(std::shared_ptr<TweenCore> core, const void* target) {
  core->owner_ = this;
  core->target_ = target;
  core->slot_ = tweens_.size();
  tweens_.push_back(core);  // appended behind the count an ongoing Update walks: first step next frame
  targets_.push_back(target);
  return core;
}

void TweenManager::RetargetSlot(size_t slot, const TweenCore* core, const void* target) {
  if (slot < tweens_.size() && tweens_[slot].get() == core) targets_[slot] = target;
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  ++updating_;
  const float scaled = scaledDelta * timeScale_;
  // Index walk over the count at the start: callbacks may append (and the vector may move) meanwhile.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
    TweenCore* tween = tweens_[i].get();
    if (tween->killed_ || tween->killRequested_ || tween->nested_ || tween->paused) continue;
    const float step = (tween->ignoreGlobalTimeScale ? unscaledDelta : scaled) * tween->timeScale;
    if (!(step > 0.0f)) continue;  // frozen (or a backward step, which a frame never makes)
    tween->Advance(step);
  }
  --updating_;
  if (updating_ == 0 && sweepNeeded_) Sweep();
}

void TweenManager::Sweep() {
  sweepNeeded_ = false;
  // Stable, so that tweens keep stepping in the order they were made.
  size_t kept = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenCore& tween = *tweens_[i];
    if (tween.killed_ || tween.nested_) continue;
    tween.slot_ = kept;
    if (kept != i) {
      tweens_[kept] = std::move(tweens_[i]);
      targets_[kept] = targets_[i];
    }
    ++kept;
  }
  tweens_.resize(kept);
  targets_.resize(kept);
}

Tween TweenManager::DelayedCall(float seconds, TweenCore::Callback callback, const void* target) {
  auto core = std::make_shared<WaitTween>();
  core->duration = std::max(0.0f, seconds);
  core->ease = Ease::Linear;
  core->EditHooks().onComplete = std::move(callback);
  return Tween(Register(std::move(core), target));
}

Sequence TweenManager::NewSequence(const void* target) {
  auto core = std::make_shared<SequenceCore>();
  Register(core, target);
  return Sequence(std::move(core));
}

Tween TweenManager::Shake(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                          const ShakeSettings& settings, const void* target) {
  auto core = std::make_shared<ShakeTween<glm::vec3>>(std::move(getter), std::move(setter), settings,
                                                      MakeShakeOffsets(settings, random_));
  return Tween(Register(std::move(core), target));
}

Tween TweenManager::Shake(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                          const ShakeSettings& settings, const void* target) {
  ShakeSettings flat = settings;
  flat.strength.z = 0.0f;
  auto core = std::make_shared<ShakeTween<glm::vec2>>(std::move(getter), std::move(setter), flat,
                                                      MakeShakeOffsets(flat, random_));
  return Tween(Register(std::move(core), target));
}

int TweenManager::Kill(const void* target, bool complete) {
  if (target == nullptr) return 0;
  int killed = 0;
  // Completion callbacks may make new tweens of the same target (and grow the lists); those are not part of
  // this kill, so the scan stops at the count it started with.
  const size_t count = targets_.size();
  size_t i = 0;
  while (true) {
    const size_t end = std::min(count, targets_.size());
    i = static_cast<size_t>(std::find(targets_.begin() + i, targets_.begin() + end, target) - targets_.begin());
    if (i >= end) break;
    std::shared_ptr<TweenCore> tween = tweens_[i];  // held: a callback may reset the manager meanwhile
    ++i;
    if (tween->IsKilled() || tween->nested_) continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenManager::KillAll(bool complete) {
  int killed = 0;
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
    std::shared_ptr<TweenCore> tween = tweens_[i];
    if (tween->IsKilled() || tween->nested_) continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

bool TweenManager::IsTweening(const void* target) const {
  if (target == nullptr) return false;
  for (size_t i = 0; i < targets_.size(); ++i) {
    if (targets_[i] == target && !tweens_[i]->IsKilled() && !tweens_[i]->nested_) return true;
  }
  return false;
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<TweenCore>& t) {
    return !t->IsKilled() && !t->nested_;
  }));
}

void TweenManager::Reset() {
  if (updating_ > 0) {
    // Tweens may be in the middle of a step: end them the safe way and let the update sweep them.
    Log::Error("tween: reset during an update kills the tweens instead");
    KillAll(false);
    timeScale_ = 1.0f;
    random_.Seed(TweenRandom::kDefaultSeed);
    return;
  }
  std::vector<std::shared_ptr<TweenCore>> dropped;
  dropped.swap(tweens_);
  targets_.clear();
  for (auto& tween : dropped) tween->Drop();
  dropped.clear();
  tweens_.reserve(1024);
  targets_.reserve(1024);
  timeScale_ = 1.0f;
  sweepNeeded_ = false;
  random_.Seed(TweenRandom::kDefaultSeed);
}

}  // namespace engine
