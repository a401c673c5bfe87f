#pragma once
// What the audio manager asks of the rest of the game: the sound settings of the progress record, the run
// state, and the screens it opens and closes. Each link is a plain function slot that its owner fills at start-up;
// an empty slot gives the neutral answer (volume 1, sound on, no run started, nothing opened). The game-wide reset
// empties them.

#include <functional>

#include "game/config/PanelType.h"

namespace pawbeat {

struct AudioManagerLinks {
  // The music volume, 0 to 1 (the progress record's sound volume).
  static inline std::function<float()> SoundVolume;
  // The sound-effects switch, 1 on, 0 off (the progress record's sound state).
  static inline std::function<int()> SoundState;
  // True while a run has begun (game state running or restarting): a late preview must not replace its song.
  static inline std::function<bool()> RunHasBegun;
  // Puts the run state machine back to its idle state after a failed song load.
  static inline std::function<void()> ResetGameState;
  static inline std::function<void(PanelType)> OpenPanel;
  static inline std::function<void(PanelType)> ClosePanel;

  static float GetSoundVolume();
  static int GetSoundState();
  static bool GetRunHasBegun();
  static void CallResetGameState();
  static void CallOpenPanel(PanelType type);
  static void CallClosePanel(PanelType type);

  static void Reset();
};

}  // namespace pawbeat
