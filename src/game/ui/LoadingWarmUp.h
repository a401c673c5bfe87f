#pragma once
// Work the first run would otherwise do all in one frame, done a piece a frame behind the loading screen: the
// ball portraits (a few cats a frame), then the atlases of the home screen, the pause and tip dialogs, the revive
// and the result screens, each decoded in a frame of its own. On a software renderer the home screen's first frame
// took some 300 ms without it.

#include <cstddef>

namespace pawbeat {

class LoadingWarmUp {
 public:
  // One piece, if any is left; a piece waits until the portraits of the last one have been drawn.
  void Step();
  bool Done() const;

 private:
  size_t next_ = 0;
};

}  // namespace pawbeat
