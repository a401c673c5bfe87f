/*
 * Resolves the audio manager's questions and requests at the moment of each call, so a slot filled
 * or emptied later takes effect on the next call. Volumes pass through two stages: the Get
 * functions pick slot or stored setting and force the result into 0 to 1, then MusicVolume and
 * ShotVolume gate it with the sound state.
 */
#include "game/presentation/AudioManagerLinks.h"

#include <algorithm>
#include <cmath>

#include "game/core/GameReset.h"
#include "game/core/PanelLinks.h"
#include "game/progress/PlayerSettings.h"
#include "game/progress/UserDataCtrl.h"

namespace pawbeat {
namespace {

// The comma expression registers the reset while this constant is initialised, then yields true.
const bool kRegistered = (GameReset::RegisterRelease([] { AudioManagerLinks::Reset(); }), true);

}  // namespace

float AudioManagerLinks::GetSoundVolume() {
  (void)kRegistered;
  const float volume = SoundVolume ? SoundVolume() : UserDataCtrl::Instance()->SoundVolume();
  // A hand-edited progress file may hold anything.
  return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

int AudioManagerLinks::GetSoundState() { return SoundState ? SoundState() : UserDataCtrl::Instance()->SoundState(); }

float AudioManagerLinks::GetEffectsVolume() {
  const float volume = EffectsVolume ? EffectsVolume() : PlayerSettings::EffectsVolume();
  // Clamping alone would let NaN through, so a non-finite value becomes full volume; 1.7 becomes 1
  // and -0.2 becomes 0.
  return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

float AudioManagerLinks::MusicVolume() { return GetSoundState() > 0 ? GetSoundVolume() : 0.0f; }

float AudioManagerLinks::ShotVolume() { return GetSoundState() > 0 ? GetEffectsVolume() : 0.0f; }

bool AudioManagerLinks::GetRunHasBegun() { return RunHasBegun ? RunHasBegun() : false; }

void AudioManagerLinks::CallResetGameState() {
  if (ResetGameState) ResetGameState();
}

void AudioManagerLinks::CallOpenPanel(PanelType type) {
  if (OpenPanel) {
    OpenPanel(type);
  } else {
    PanelLinks::CallOpenPanel(type);
  }
}

void AudioManagerLinks::CallClosePanel(PanelType type) {
  if (ClosePanel) {
    ClosePanel(type);
  } else {
    PanelLinks::CallClosePanel(type);
  }
}

void AudioManagerLinks::Reset() {
  SoundVolume = nullptr;
  SoundState = nullptr;
  EffectsVolume = nullptr;
  RunHasBegun = nullptr;
  ResetGameState = nullptr;
  OpenPanel = nullptr;
  ClosePanel = nullptr;
}

}  // namespace pawbeat
