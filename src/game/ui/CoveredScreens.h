#pragma once
// A full-screen meta screen (the store, the daily challenge) lets the 3D cat show through where its own backdrop is
// open, so the screens it opens over (the home screen, the song list) would show through there too, rows and
// buttons over the cat. It fades their views out and lets touches pass them while it is open; they stay open
// screens all along, so whatever asks whether they are shown gets the same answer.

#include <initializer_list>
#include <utility>
#include <vector>

#include "game/config/PanelType.h"

namespace engine {
class CanvasGroup;
}

namespace pawbeat {

class CoveredScreens {
 public:
  // Covers those of `screens` that are shown now (a second call first uncovers the first's).
  void Cover(std::initializer_list<PanelType> screens);
  // Brings back the views covered, those that still exist.
  void Uncover();

 private:
  std::vector<std::pair<PanelType, engine::CanvasGroup*>> covered_;
};

}  // namespace pawbeat
