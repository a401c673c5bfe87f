#pragma once
// What the audio manager asks of the rest of the game: the sound settings, the run state, and the screens it
// opens and closes. The settings come from the progress record unless a slot overrides them; the other links are
// plain function slots that their owners fill at start-up, and an empty one gives the neutral answer (no run
// started); empty screen slots pass the request on to PanelLinks. The game-wide reset empties every slot.

#include <functional>

#include "game/config/PanelType.h"

namespace pawbeat {

struct AudioManagerLinks {
  // Overrides of the music volume (0 to 1) and the sound-effects switch (1 on, 0 off); when empty, the progress
  // record's sound volume and sound state.
  static inline std::function<float()> SoundVolume;
  static inline std::function<int()> SoundState;
  // Override of the effects volume (0 to 1); when empty, the player's settings.
  static inline std::function<float()> EffectsVolume;
  // True while a run has begun (game state running or restarting): a late preview must not replace its song.
  static inline std::function<bool()> RunHasBegun;
  // Puts the run state machine back to its idle state after a failed song load.
  static inline std::function<void()> ResetGameState;
  static inline std::function<void(PanelType)> OpenPanel;
  static inline std::function<void(PanelType)> ClosePanel;

  static float GetSoundVolume();
  static int GetSoundState();
  static float GetEffectsVolume();
  // What the sources play at: the music and the effects volume, both 0 while the sound switch is off.
  static float MusicVolume();
  static float ShotVolume();
  static bool GetRunHasBegun();
  static void CallResetGameState();
  static void CallOpenPanel(PanelType type);
  static void CallClosePanel(PanelType type);

  static void Reset();
};

}  // namespace pawbeat
