/*
 * Plays child tweens and callbacks along one shared timeline. The list is built first, sorted by
 * start time, and its methods refuse changes once the sequence is killed, started or nested.
 * Render() then eases a move from one position to another and walks the list forward or backward,
 * giving each child it reaches its own local time and firing the callbacks that were crossed.
 * Finishing releases the children.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

bool SequenceCore::CanChange() const {
  if (IsKilled()) {
    Log::Error("tween: the sequence was already killed");
    return false;
  }
  if (IsStarted()) {
    Log::Error("tween: a sequence cannot change once it has started");
    return false;
  }
  if (IsNested()) {
    // Also what keeps a sequence from ever containing itself.
    Log::Error("tween: a sequence inside another sequence cannot change");
    return false;
  }
  return true;
}

bool SequenceCore::Insert(float at, const std::shared_ptr<TweenCore>& child) {
  if (!CanChange()) return false;
  if (!child || child.get() == this || child->IsKilled() || child->IsNested() || child->IsStarted()) {
    Log::Error("tween: only a fresh tween that belongs to no sequence can join a sequence");
    return false;
  }
  at = std::max(0.0f, at);
  // From here on the child is refused by any further Insert and can no longer be changed itself if
  // it is a sequence.
  child->nested_ = true;
  // An endless child would have no finite length to add to the duration, so it plays once.
  if (child->loops < 0) child->loops = 1;
  if (child->owner_ != nullptr) child->owner_->MarkForSweep();  // the manager stops driving it
  AddEntry({at, child, nullptr});
  lastStart_ = at;
  // A 1.5 second child inserted at 1 stretches a duration of 2 to 2.5; inserted at 0 it leaves it
  // at 2.
  duration = std::max(duration, at + static_cast<float>(child->TotalDuration()));
  return true;
}

bool SequenceCore::InsertCallback(float at, Callback callback) {
  if (!CanChange()) return false;
  at = std::max(0.0f, at);
  AddEntry({at, nullptr, std::move(callback)});
  duration = std::max(duration, at);
  return true;
}

bool SequenceCore::AppendInterval(float seconds) {
  if (!CanChange()) return false;
  // Adds no entry, only moves the end; a negative interval counts as 0.
  duration += std::max(0.0f, seconds);
  return true;
}

void SequenceCore::AddEntry(Entry entry) {
  // Entries stay in order of their start time; entries that start together keep the order they were added in.
  auto after = std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                                [](float start, const Entry& e) { return start < e.start; });
  entries_.insert(after, std::move(entry));
}

void SequenceCore::Render(float from, float to, bool freshPass) {
  // The duration test also guards the divisions below. For a duration of 4 with InQuad, position 2
  // becomes 0.25 * 4 = 1.
  if (duration > 0.0f && ease != Ease::Linear) {
    from = EaseProgress(ease, from / duration) * duration;
    to = EaseProgress(ease, to / duration) * duration;
  }
  // Direction is judged after easing: a curve that overshoots and comes back renders backward for
  // a while even though the sequence itself moves forward.
  if (to >= from) {
    RenderForward(from, to, freshPass);
  } else {
    RenderBackward(from, to);
  }
}

void SequenceCore::RenderForward(float from, float to, bool freshPass) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    if (entry.start > to) break;  // sorted: nothing later is reached yet
    if (entry.child) {
      const double end = entry.start + entry.child->TotalDuration();
      // Children that ended before `from` are skipped. The child gets time relative to its own
      // start: moving to 2 puts a child that starts at 0.5 at 1.5.
      if (end >= from) entry.child->MoveTo(static_cast<double>(to) - entry.start);
    } else if (entry.start > from || (freshPass && entry.start >= from)) {
      // Moving from 1 to 2 fires a callback at 2 but not one at 1, which the previous step already
      // reached. A fresh pass has no previous step, so it includes its starting point and a
      // callback at 0 is not lost.
      if (entry.callback) entry.callback();
    }
    // Checked after each entry, so a stop requested by a callback or child keeps the later entries
    // from running.
    if (StopRequested()) return;
  }
}

void SequenceCore::RenderBackward(float from, float to) {
  // Walks from last to first, so entries are undone in the reverse of their forward order.
  for (size_t i = entries_.size(); i-- > 0;) {
    const Entry& entry = entries_[i];
    if (entry.start > from) continue;
    if (entry.child) {
      const double end = entry.start + entry.child->TotalDuration();
      if (end >= to) entry.child->MoveTo(static_cast<double>(to) - entry.start);
    } else if (entry.start >= to && entry.start < from) {
      // The window is the mirror of the forward one: going from 2 to 1 fires a callback at 1 but
      // not one at 2.
      if (entry.callback) entry.callback();
    }
    if (StopRequested()) return;
  }
}

void SequenceCore::OnFinish() {
  std::vector<Entry> entries;
  // The list is emptied before any child is dropped, so the loop runs over a local copy that
  // nothing reached through Drop() can alter.
  entries.swap(entries_);
  for (Entry& entry : entries) {
    if (entry.child) entry.child->Drop();
  }
}

void SequenceCore::OnRewind() {
  for (Entry& entry : entries_) {
    if (entry.child) entry.child->Rewind();
  }
}

}  // namespace engine
