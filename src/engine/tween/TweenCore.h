#pragma once
// The timing state machine shared by every tween and sequence: a delay, then `loops` passes of `duration`
// seconds (restarting or ping-pong), time scale, callbacks and kill. Subclasses only say what a position inside
// one pass means (Render) and what to read when the tween first starts (Startup).
//
// A tween is driven either by the TweenManager (top level) or by the sequence it was added to (nested); both move
// it with MoveTo. Callbacks may kill any tween, this one included: a kill requested while the tween is inside
// MoveTo is carried out when MoveTo unwinds, and nothing of the tween runs after the request.

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;

enum class LoopType {
  Restart,  // every pass runs from the start to the end
  Yoyo,     // odd passes run backwards (ping-pong)
};

class TweenCore {
 public:
  using Callback = std::function<void()>;

  TweenCore() = default;
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // --- configuration: meant to be set before the tween starts ---
  // Kept together at the front: the per-frame step reads only these and the state below.
  float delay = 0.0f;
  float duration = 0.0f;
  float timeScale = 1.0f;
  int loops = 1;  // -1 loops forever
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool ignoreGlobalTimeScale = false;  // for screens that must animate while the run is slowed or frozen
  bool paused = false;

  // Key for TweenManager::Kill(target), usually the object that owns the value.
  const void* Target() const { return target_; }
  void SetTarget(const void* target);

  struct Hooks {
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;
  };
  // The callbacks, made on first use (most tweens have none or one).
  Hooks& EditHooks();

  // Value tweens honour these; sequences ignore them.
  virtual void SetRelative(bool relative) {}
  virtual void SetSnapping(bool snapping) {}

  // --- driving ---
  // Moves to `position` seconds since the start (delay included), clamped to [0, TotalDuration()], rendering the
  // way there and firing the callbacks of everything passed.
  void MoveTo(double position);
  // MoveTo(Position() + step), with a short path for the usual frame that stays inside one pass.
  void Advance(double step);
  // Jumps to the end, firing what lies on the way. An endless tween ends its current pass.
  void Complete();
  // Stops for good; with `complete` it first jumps to the end. onKill runs once, whichever way the tween ends.
  void Kill(bool complete = false);

  // Puts a nested tween back at its start without rendering (a restarting parent begins a new pass).
  void Rewind();

  // --- queries ---
  bool IsKilled() const { return killed_ || killRequested_; }
  bool IsStarted() const { return started_; }
  bool IsComplete() const { return completed_; }
  bool IsNested() const { return nested_; }
  double Position() const { return position_; }
  bool IsEndless() const { return loops < 0 && duration > 0.0f; }
  int EffectiveLoops() const { return (loops < 0 || duration <= 0.0f) ? 1 : (loops == 0 ? 1 : loops); }
  // Delay plus every pass; for an endless tween, the delay plus one pass.
  double TotalDuration() const;
  int CompletedLoops() const { return completed_ ? EffectiveLoops() : loopIndex_; }
  // Seconds played after the delay: of the current pass only, or of every pass so far.
  float Elapsed(bool includeLoops) const;
  // Elapsed as a fraction of the pass, or of every pass (an endless tween: of the current pass).
  float ElapsedPercentage(bool includeLoops) const;

 protected:
  // Called once, when the delay has passed for the first time: read the start values.
  virtual void Startup() {}
  // Shows the pass between `from` and `to` (seconds within [0, duration], already mirrored for ping-pong).
  // `freshPass`: a new restarting pass begins at `from`, so things exactly at `from` belong to it.
  virtual void Render(float from, float to, bool freshPass) = 0;
  // A restarting pass begins: nested tweens return to their start.
  virtual void OnRewind() {}
  // The tween has ended for good: release what it holds.
  virtual void OnFinish() {}

  // For subclasses that run user code while rendering: stop when a kill was requested.
  bool StopRequested() const { return killed_ || killRequested_; }

 private:
  friend class TweenManager;
  friend class SequenceCore;

  struct LoopPoint {
    int loop;
    float pos;  // unmirrored position within the pass
  };
  LoopPoint PointAt(double position) const;
  float Mirror(int loop, float pos) const;
  void RenderPath(LoopPoint from, LoopPoint to, bool fromStart);
  void Fire(Callback Hooks::*which);
  void Finish();
  void ClearHooks();
  // Ends the tween without any callback (a manager reset, or the sequence that held it ended).
  void Drop();
  void RunPendingKill();

  double position_ = 0.0;
  float loopPos_ = 0.0f;
  int loopIndex_ = 0;
  int busy_ = 0;
  bool started_ = false;
  bool completed_ = false;
  bool killed_ = false;
  bool nested_ = false;
  bool killRequested_ = false;
  bool completeRequested_ = false;
  bool dropPending_ = false;
  TweenManager* owner_ = nullptr;
  size_t slot_ = 0;  // index in the owner's list while top level
  const void* target_ = nullptr;
  double endOverride_ = -1.0;  // end of the pass in which an endless tween is completed
  std::unique_ptr<Hooks> hooks_;
};

}  // namespace engine
