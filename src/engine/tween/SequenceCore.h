#pragma once
// A timeline of tweens and callbacks. Each entry starts at a time of the sequence; the sequence's duration is the
// end of its last entry. Nested tweens are driven by the sequence alone: their own time scale is not used, an
// endless nested tween plays one pass, and they are killed and completed only with the sequence. Entries are
// fixed once the sequence starts, and a tween is configured before it is added.

#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  // Each returns false (with an error line) when the entry is refused.
  bool Insert(float at, const std::shared_ptr<TweenCore>& child);
  bool Append(const std::shared_ptr<TweenCore>& child) { return Insert(duration, child); }
  // Starts together with the entry added last.
  bool Join(const std::shared_ptr<TweenCore>& child) { return Insert(lastStart_, child); }
  bool InsertCallback(float at, Callback callback);
  bool AppendCallback(Callback callback) { return InsertCallback(duration, std::move(callback)); }
  bool AppendInterval(float seconds);

 protected:
  void Render(float from, float to, bool freshPass) override;
  void OnRewind() override;
  void OnFinish() override;

 private:
  struct Entry {
    float start;
    std::shared_ptr<TweenCore> child;  // empty for a callback entry
    Callback callback;
  };
  bool CanChange() const;
  void AddEntry(Entry entry);
  void RenderForward(float from, float to, bool freshPass);
  void RenderBackward(float from, float to);

  std::vector<Entry> entries_;
  float lastStart_ = 0.0f;
};

}  // namespace engine
