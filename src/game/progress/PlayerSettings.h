#pragma once
// The desktop's own settings, kept in the preferences store beside the progress record (which holds the music
// volume, the steering sensitivity and the sound and vibration switches): the effects volume, the audio output
// device, the audio offset, the language and whether the first run's steering lesson was learnt. Each is written
// through at once; a stored value that is not one (a hand-edited file) gives one log line and the default.

#include <string>

namespace pawbeat {

struct PlayerSettings {
  // 0 .. 1, default 1 ("effectsVolume", in percent).
  static float EffectsVolume();
  static void SetEffectsVolume(float volume);
  // OpenAL's name of the chosen output device; "" is the system's default ("audioDevice").
  static std::string AudioDevice();
  static void SetAudioDevice(const std::string& device);
  // Milliseconds the player hears the song later than the device reports (positive: later), within
  // ±kMaxAudioOffsetMs, default 0 ("audioOffsetMs").
  static constexpr int kMaxAudioOffsetMs = 500;
  static int AudioOffsetMs();
  static void SetAudioOffsetMs(int milliseconds);
  // The language chosen in the settings screen: "auto", "en" or "zh-Hans"; "" when none was ("language").
  static std::string LanguageChoice();
  static void SetLanguageChoice(const std::string& choice);
  // The player has steered once (a sideways drag, a steering key or the stick), so "drag to steer" is not shown
  // again ("steeringTaught", 1); a store from before it was kept has no key: not yet taught.
  static bool SteeringTaught();
  static void SetSteeringTaught();
};

}  // namespace pawbeat
