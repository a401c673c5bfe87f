/*
 * Moves a tween along its delay and passes, choosing what to render, which callbacks run and when
 * it ends. Advance handles steps that stay inside one pass and leaves the others to MoveTo, which
 * turns the new position into a pass and offset and has RenderPath cover the stretch from the last
 * point. While a step runs, busy_ is raised, so Kill, Complete and Drop only leave flags that are
 * acted on when the outermost step unwinds. Finish ends a tween with onKill, Drop without it; both
 * release the hooks through ClearHooks.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// A frame can jump over many passes of a very short looping tween; beyond this many only the last ones are
// played through (the values are the same, only their step callbacks would be lost).
constexpr int kMaxPassesPerMove = 64;

}  // namespace

double TweenCore::TotalDuration() const {
  if (endOverride_ >= 0.0) return endOverride_;
  return static_cast<double>(delay) + static_cast<double>(duration) * EffectiveLoops();
}

// The exact end belongs to the last pass at full duration, not to the start of a pass that will
// never play. With delay 1, duration 2 and 3 loops, position 4.5 gives pass 1 at 1.5, and position
// 7 gives pass 2 at 2.
TweenCore::LoopPoint TweenCore::PointAt(double position) const {
  if (duration <= 0.0f) return {0, 0.0f};
  const double inLoops = std::max(0.0, position - delay);
  const bool endless = IsEndless() && endOverride_ < 0.0;
  // endOverride_ was built as delay plus whole passes, so the division gives that count back;
  // rounding absorbs floating-point error.
  const int passes =
      endOverride_ >= 0.0 ? static_cast<int>(std::lround((endOverride_ - delay) / duration)) : EffectiveLoops();
  if (!endless && position >= TotalDuration()) return {passes - 1, duration};
  const double loop = std::floor(inLoops / duration);
  const float pos = static_cast<float>(inLoops - loop * duration);
  return {static_cast<int>(loop), std::clamp(pos, 0.0f, duration)};
}

// With duration 2, offset 0.5 of yoyo pass 1 becomes 1.5.
float TweenCore::Mirror(int loop, float pos) const {
  return (loopType == LoopType::Yoyo && (loop % 2) == 1) ? duration - pos : pos;
}

void TweenCore::MoveTo(double position) {
  if (StopRequested()) return;
  const bool endless = IsEndless() && endOverride_ < 0.0;
  const double end = endless ? std::numeric_limits<double>::infinity() : TotalDuration();
  position = std::clamp(position, 0.0, end);
  // started_ matters here: a tween without delay sits at position 0 before its first move and must
  // still start.
  if (started_ && position == position_) return;

  ++busy_;
  const double previous = position_;
  position_ = position;

  if (position < delay) {
    // Back inside the delay: only a nested tween moved backwards by its parent comes here.
    if (started_ && previous >= delay) {
      RenderPath({loopIndex_, loopPos_}, {0, 0.0f}, false);
      loopIndex_ = 0;
      loopPos_ = 0.0f;
      completed_ = false;
    }
  } else {
    bool fromStart = false;
    if (!started_) {
      started_ = true;
      fromStart = true;
      loopIndex_ = 0;
      loopPos_ = 0.0f;
      Startup();
      Fire(&Hooks::onStart);
    }
    if (!StopRequested()) {
      const LoopPoint to = PointAt(position);
      RenderPath({loopIndex_, loopPos_}, to, fromStart);
      loopIndex_ = to.loop;
      loopPos_ = to.pos;
    }
    if (!StopRequested()) Fire(&Hooks::onUpdate);
    const bool atEnd = position >= end;
    if (!StopRequested()) {
      // completed_ keeps the end from firing twice; moving back before the end clears it, so a
      // nested tween can complete again.
      if (atEnd && !completed_) {
        completed_ = true;
        Fire(&Hooks::onStepComplete);
        if (!StopRequested()) Fire(&Hooks::onComplete);
      } else if (!atEnd) {
        completed_ = false;
      }
    }
  }

  --busy_;
  if (busy_ > 0) return;
  if (dropPending_) {
    ClearHooks();
  } else if (killRequested_) {
    RunPendingKill();
  } else if (completed_ && !nested_) {
    Finish();  // a finished top-level tween is done for good
  }
}

void TweenCore::RenderPath(LoopPoint from, LoopPoint to, bool fromStart) {
  if (duration <= 0.0f) {
    Render(0.0f, 0.0f, fromStart);
    return;
  }
  if (to.loop == from.loop) {
    Render(Mirror(from.loop, from.pos), Mirror(to.loop, to.pos), fromStart);
    return;
  }
  const bool restart = loopType == LoopType::Restart;
  if (to.loop > from.loop) {
    Render(Mirror(from.loop, from.pos), Mirror(from.loop, duration), fromStart);
    int first = from.loop + 1;
    // Going from pass 0 to pass 200 plays only passes 137 to 200, which is 64 of them.
    if (to.loop - first >= kMaxPassesPerMove) first = to.loop - kMaxPassesPerMove + 1;
    for (int k = first; k <= to.loop; ++k) {
      if (StopRequested()) return;
      Fire(&Hooks::onStepComplete);
      if (StopRequested()) return;
      if (restart) OnRewind();
      const float endPos = (k == to.loop) ? to.pos : duration;
      Render(Mirror(k, 0.0f), Mirror(k, endPos), restart);
    }
    return;
  }
  Render(Mirror(from.loop, from.pos), Mirror(from.loop, 0.0f), false);
  int last = to.loop;
  if (from.loop - 1 - last >= kMaxPassesPerMove) last = from.loop - kMaxPassesPerMove;
  for (int k = from.loop - 1; k >= last; --k) {
    if (StopRequested()) return;
    const float endPos = (k == to.loop) ? to.pos : 0.0f;
    Render(Mirror(k, duration), Mirror(k, endPos), false);
  }
}

// started_ stays set, so the next pass runs neither Startup nor onStart again.
void TweenCore::Rewind() {
  position_ = 0.0;
  loopIndex_ = 0;
  loopPos_ = 0.0f;
  completed_ = false;
  OnRewind();
}

void TweenCore::Complete() {
  if (StopRequested()) return;
  if (nested_) {
    Log::Error("tween: a tween inside a sequence completes with its sequence");
    return;
  }
  if (busy_ > 0) {
    // Asked from one of its own callbacks: finish the jump once the current step unwinds.
    killRequested_ = true;
    completeRequested_ = true;
    return;
  }
  if (IsEndless()) {
    // Stopped in pass 3 with delay 0.5 and duration 2, the end becomes 0.5 + 2 * 4 = 8.5.
    const int pass = started_ ? loopIndex_ + 1 : 1;
    endOverride_ = static_cast<double>(delay) + static_cast<double>(duration) * pass;
  }
  MoveTo(TotalDuration());
}

void TweenCore::Kill(bool complete) {
  if (killed_) return;
  if (nested_) {
    Log::Error("tween: a tween inside a sequence is killed with its sequence");
    return;
  }
  if (busy_ > 0) {
    killRequested_ = true;
    completeRequested_ = completeRequested_ || complete;
    return;
  }
  if (complete && !completed_) Complete();
  // Does nothing if the jump above already finished the tween, since killed_ is then set.
  Finish();
}

void TweenCore::RunPendingKill() {
  if (busy_ > 0 || killed_ || !killRequested_) return;
  // Must be cleared before Complete, which returns at once while a kill is requested.
  killRequested_ = false;
  const bool complete = completeRequested_;
  completeRequested_ = false;
  if (complete && !completed_) Complete();
  Finish();
}

TweenCore::Hooks& TweenCore::EditHooks() {
  if (!hooks_) hooks_ = std::make_unique<Hooks>();
  return *hooks_;
}

void TweenCore::Fire(Callback Hooks::*which) {
  if (hooks_ && (*hooks_).*which) ((*hooks_).*which)();
}

void TweenCore::Advance(double step) {
  if (started_ && !completed_ && duration > 0.0f && !StopRequested()) {
    // Offset within the current pass after the step: position 3, step 0.1, delay 0.5, pass 1 and
    // duration 2 give 0.6. A result of exactly the duration goes to MoveTo, which handles the
    // boundary.
    const double inPass = position_ + step - delay - static_cast<double>(loopIndex_) * duration;
    if (inPass >= 0.0 && inPass < duration) {
      // Inside the current pass: no pass boundary, no completion.
      ++busy_;
      const float from = Mirror(loopIndex_, loopPos_);
      position_ += step;
      loopPos_ = static_cast<float>(inPass);
      Render(from, Mirror(loopIndex_, loopPos_), false);
      if (!StopRequested()) Fire(&Hooks::onUpdate);
      --busy_;
      if (busy_ == 0) {
        if (dropPending_) {
          ClearHooks();
        } else if (killRequested_) {
          RunPendingKill();
        }
      }
      return;
    }
  }
  MoveTo(position_ + step);
}

void TweenCore::SetTarget(const void* target) {
  target_ = target;
  // The manager scans its own list of targets when killing, so that copy has to change too.
  if (owner_ != nullptr) owner_->RetargetSlot(slot_, this, target);
}

void TweenCore::Finish() {
  if (killed_) return;
  killed_ = true;
  killRequested_ = false;
  // The manager's list keeps the tween until its next sweep, so indices stay valid during an
  // update.
  if (owner_ != nullptr) owner_->MarkForSweep();
  // Drop every callback so that handles captured by them do not keep this tween alive.
  Callback killed = hooks_ ? std::move(hooks_->onKill) : Callback();
  ClearHooks();
  // Runs last, from a local copy, because the hooks are already gone; a Kill from inside it
  // returns at once.
  if (killed) killed();
}

void TweenCore::ClearHooks() {
  dropPending_ = false;
  hooks_.reset();
  OnFinish();
}

void TweenCore::Drop() {
  killed_ = true;
  killRequested_ = false;
  // The manager lets go of the tween here, so a later SetTarget no longer reaches it.
  owner_ = nullptr;
  if (busy_ > 0) {
    dropPending_ = true;  // its own callback is running: release when the step unwinds
    return;
  }
  ClearHooks();
}

float TweenCore::Elapsed(bool includeLoops) const {
  if (!started_) return 0.0f;
  if (includeLoops) return static_cast<float>(std::max(0.0, position_ - delay));
  return loopPos_;
}

float TweenCore::ElapsedPercentage(bool includeLoops) const {
  if (!started_) return 0.0f;
  // Without a length there is no fraction to divide, so completion alone decides between 0 and 1.
  if (duration <= 0.0f) return completed_ ? 1.0f : 0.0f;
  if (includeLoops && !IsEndless()) {
    const double all = static_cast<double>(duration) * EffectiveLoops();
    return static_cast<float>(std::clamp((position_ - delay) / all, 0.0, 1.0));
  }
  return loopPos_ / duration;
}

}  // namespace engine
