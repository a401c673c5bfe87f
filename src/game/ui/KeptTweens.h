#pragma once
// The tweens and sequences a screen started on its own widgets, so that it can stop them all before its view is
// destroyed: a tween left running would write into freed widgets.

#include <algorithm>
#include <vector>

#include "engine/tween/Tween.h"

namespace pawbeat {

class KeptTweens {
 public:
  // Finished ones are dropped on the way, so the list stays as short as what still runs.
  engine::Tween Keep(engine::Tween tween) {
    std::erase_if(tweens_, [](const engine::Tween& t) { return !t.IsActive(); });
    tweens_.push_back(tween);
    return tween;
  }
  void Keep(engine::Sequence sequence) { sequences_.push_back(sequence); }
  void KillAll() {
    for (engine::Tween& tween : tweens_) tween.Kill();
    tweens_.clear();
    for (engine::Sequence& sequence : sequences_) sequence.Kill();
    sequences_.clear();
  }

 private:
  std::vector<engine::Tween> tweens_;
  std::vector<engine::Sequence> sequences_;
};

}  // namespace pawbeat
