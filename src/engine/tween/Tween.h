#pragma once
// Handles to running tweens and sequences. A handle is a cheap shared reference: copy it, keep it in a field,
// call it after the tween ended — every call on an ended (or empty) handle does nothing, queries report an
// ended tween. Setters chain:
//
//   Tween t = tweens.To<float>(get, set, 1.0f, 0.5f).SetEase(Ease::OutQuart).OnComplete([] { ... });
//   Sequence s = tweens.NewSequence();
//   s.Append(a).Insert(0.0f, b).InsertCallback(0.25f, [] { ... });

#include <memory>
#include <utility>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenCore.h"

namespace engine {

template <typename Self>
class TweenHandle {
 public:
  using Callback = TweenCore::Callback;

  Self& SetEase(Ease ease) {
    return Set([&](TweenCore& c) { c.ease = ease; });
  }
  Self& SetDelay(float seconds) {
    return Set([&](TweenCore& c) { c.delay = seconds > 0.0f ? seconds : 0.0f; });
  }
  // loops: passes to play, -1 for endless.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Set([&](TweenCore& c) {
      c.loops = loops;
      c.loopType = type;
    });
  }
  // Multiplies this tween's time (0 freezes it: no progress and no update callbacks).
  Self& SetTimeScale(float scale) {
    return Set([&](TweenCore& c) { c.timeScale = scale; });
  }
  // Runs on unscaled frame time, untouched by the manager's global time scale.
  Self& SetIgnoreGlobalTimeScale(bool ignore = true) {
    return Set([&](TweenCore& c) { c.ignoreGlobalTimeScale = ignore; });
  }
  Self& SetTarget(const void* target) {
    return Set([&](TweenCore& c) { c.SetTarget(target); });
  }
  // Value tweens: the end value is an offset from the start. Ignored by sequences.
  Self& SetRelative(bool relative = true) {
    return Set([&](TweenCore& c) { c.SetRelative(relative); });
  }
  // Value and shake tweens: round every written value to whole units.
  Self& SetSnapping(bool snapping = true) {
    return Set([&](TweenCore& c) { c.SetSnapping(snapping); });
  }

  Self& OnStart(Callback f) {
    return Set([&](TweenCore& c) { c.EditHooks().onStart = std::move(f); });
  }
  // After every step that moved the tween.
  Self& OnUpdate(Callback f) {
    return Set([&](TweenCore& c) { c.EditHooks().onUpdate = std::move(f); });
  }
  // At the end of every pass.
  Self& OnStepComplete(Callback f) {
    return Set([&](TweenCore& c) { c.EditHooks().onStepComplete = std::move(f); });
  }
  Self& OnComplete(Callback f) {
    return Set([&](TweenCore& c) { c.EditHooks().onComplete = std::move(f); });
  }
  // Once, however the tween ends (completed or killed).
  Self& OnKill(Callback f) {
    return Set([&](TweenCore& c) { c.EditHooks().onKill = std::move(f); });
  }

  // Stops the tween; with `complete` it first jumps to its end, firing its completion.
  void Kill(bool complete = false) const {
    if (core_) core_->Kill(complete);
  }
  void Complete() const {
    if (core_) core_->Complete();
  }
  void Pause() const {
    if (core_) core_->paused = true;
  }
  void Play() const {
    if (core_) core_->paused = false;
  }

  bool IsActive() const { return core_ && !core_->IsKilled(); }
  bool IsPlaying() const { return IsActive() && !core_->paused && !core_->IsComplete(); }
  bool IsComplete() const { return core_ && core_->IsComplete(); }
  float TimeScale() const { return core_ ? core_->timeScale : 0.0f; }
  const void* Target() const { return core_ ? core_->Target() : nullptr; }
  // Seconds of one pass, or of every pass (delay excluded; an endless tween reports one pass).
  float Duration(bool includeLoops = true) const {
    if (!core_) return 0.0f;
    return includeLoops ? core_->duration * static_cast<float>(core_->EffectiveLoops()) : core_->duration;
  }
  float Elapsed(bool includeLoops = true) const { return core_ ? core_->Elapsed(includeLoops) : 0.0f; }
  float ElapsedPercentage(bool includeLoops = true) const {
    return core_ ? core_->ElapsedPercentage(includeLoops) : 0.0f;
  }
  int CompletedLoops() const { return core_ ? core_->CompletedLoops() : 0; }

  // Same tween.
  friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a.core_ == b.core_; }

  const std::shared_ptr<TweenCore>& Core() const { return core_; }

 protected:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  template <typename F>
  Self& Set(F&& change) {
    if (core_ && !core_->IsKilled()) change(*core_);
    return static_cast<Self&>(*this);
  }

  std::shared_ptr<TweenCore> core_;
};

class Tween : public TweenHandle<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : TweenHandle(std::move(core)) {}
};

class Sequence : public TweenHandle<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<SequenceCore> core) : TweenHandle(core), sequence_(std::move(core)) {}

  // A sequence is a tween too: it can be kept as one or nested in another sequence.
  operator Tween() const { return Tween(core_); }  // NOLINT(google-explicit-constructor)

  // At the end of the sequence as it stands.
  Sequence& Append(const Tween& tween) {
    return Change([&](SequenceCore& s) { s.Append(tween.Core()); });
  }
  // At `at` seconds from the sequence's start.
  Sequence& Insert(float at, const Tween& tween) {
    return Change([&](SequenceCore& s) { s.Insert(at, tween.Core()); });
  }
  // Together with the entry added last.
  Sequence& Join(const Tween& tween) {
    return Change([&](SequenceCore& s) { s.Join(tween.Core()); });
  }
  Sequence& AppendInterval(float seconds) {
    return Change([&](SequenceCore& s) { s.AppendInterval(seconds); });
  }
  Sequence& AppendCallback(Callback f) {
    return Change([&](SequenceCore& s) { s.AppendCallback(std::move(f)); });
  }
  Sequence& InsertCallback(float at, Callback f) {
    return Change([&](SequenceCore& s) { s.InsertCallback(at, std::move(f)); });
  }

 private:
  template <typename F>
  Sequence& Change(F&& change) {
    if (sequence_) change(*sequence_);
    return *this;
  }

  std::shared_ptr<SequenceCore> sequence_;
};

}  // namespace engine
