/*
 * Keeps the player's desktop settings as entries in engine::Preferences and holds no copy, so
 * every getter asks the store afresh. Numbers come back through ReadInt, which checks their range,
 * and the numeric setters keep to those same ranges. The two strings pass unchecked in both
 * directions.
 */
#include "game/progress/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/storage/Preferences.h"

namespace pawbeat {
namespace {

constexpr const char* kEffectsVolume = "effectsVolume";
constexpr const char* kAudioDevice = "audioDevice";
constexpr const char* kAudioOffset = "audioOffsetMs";
constexpr const char* kLanguage = "language";
constexpr const char* kSteeringTaught = "steeringTaught";

// A stored integer within [lo, hi], or the fallback with one line saying what was wrong.
int ReadInt(const char* key, int lo, int hi, int fallback) {
  // A key never written is the normal first-start case, so it gives the fallback without a log
  // line.
  if (!engine::Preferences::HasKey(key)) return fallback;
  // INT_MIN lies outside each range used here, so it cannot be mistaken for a stored setting.
  constexpr int kNotANumber = -2147483647 - 1;
  const int value = engine::Preferences::GetInt(key, kNotANumber);
  if (value == kNotANumber || value < lo || value > hi) {
    engine::Log::Error(std::string("settings: \"") + key + "\" is not a number from " + std::to_string(lo) + " to " +
                       std::to_string(hi) + "; using " + std::to_string(fallback));
    return fallback;
  }
  return value;
}

}  // namespace

float PlayerSettings::EffectsVolume() { return ReadInt(kEffectsVolume, 0, 100, 100) / 100.0f; }

void PlayerSettings::SetEffectsVolume(float volume) {
  // std::clamp lets NaN through, so this test must come first; infinities are also ignored,
  // leaving the stored volume as it was.
  if (!std::isfinite(volume)) return;
  // Rounding to whole percent loses finer steps: 0.256 is stored as 26 and read back as 0.26.
  engine::Preferences::SetInt(kEffectsVolume, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f)));
}

std::string PlayerSettings::AudioDevice() { return engine::Preferences::GetString(kAudioDevice, ""); }

void PlayerSettings::SetAudioDevice(const std::string& device) { engine::Preferences::SetString(kAudioDevice, device); }

int PlayerSettings::AudioOffsetMs() { return ReadInt(kAudioOffset, -kMaxAudioOffsetMs, kMaxAudioOffsetMs, 0); }

void PlayerSettings::SetAudioOffsetMs(int milliseconds) {
  engine::Preferences::SetInt(kAudioOffset, std::clamp(milliseconds, -kMaxAudioOffsetMs, kMaxAudioOffsetMs));
}

std::string PlayerSettings::LanguageChoice() { return engine::Preferences::GetString(kLanguage, ""); }

void PlayerSettings::SetLanguageChoice(const std::string& choice) { engine::Preferences::SetString(kLanguage, choice); }

bool PlayerSettings::SteeringTaught() { return ReadInt(kSteeringTaught, 0, 1, 0) == 1; }

void PlayerSettings::SetSteeringTaught() { engine::Preferences::SetInt(kSteeringTaught, 1); }

}  // namespace pawbeat
