// The settings screen's desktop rows: music and effects volumes, steering sensitivity, the audio output and the
// audio offset with its tap-along calibration view. Each -/+ press is one step; a press or drag on a bar sets
// the value where it lands.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTriggerListener.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/GameInput.h"
#include "game/presentation/AudioManager.h"
#include "game/progress/PlayerSettings.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/NullSafe.h"
#include "game/ui/ScreenLanguage.h"
#include "game/ui/screens/settings/SettingPanel.h"

namespace pawbeat {
namespace {

// A tenth of the full volume, so ten presses go from silent to full.
constexpr float kVolumeStep = 0.1f;
// The range from 1 to 6 takes ten presses of this size.
constexpr float kSteerStep = 0.5f;
constexpr int kOffsetStepMs = 5;

// For handlers whose buttons are wired as Click::Silent and so have to play the click themselves.
void Click() { AudioManager::Instance()->PlayOneShot("btn"); }

// Rounds to the nearest whole percent. A plain cast would drop the fraction, and 0.699 would read
// 69% instead of 70%.
std::string Percent(float share) { return std::to_string(static_cast<int>(std::lround(share * 100.0f))) + "%"; }

// Only a positive value needs its sign added: 15 gives "+15 ms", -15 brings its own minus, and 0
// stays unsigned.
std::string SignedMs(int ms) { return (ms > 0 ? "+" : "") + std::to_string(ms) + " ms"; }

// Works in whole tenths: 2.5 becomes 25, printed as 2 and 5. Expects zero or more, because / and %
// would both carry a minus sign.
std::string OneDecimal(float value) {
  const int tenths = static_cast<int>(std::lround(value * 10.0f));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// The nearest multiple of step: 0.37 with a step of 0.1 is 3.7 steps, which rounds to 4 and gives
// 0.4.
float Snap(float value, float step) { return std::round(value / step) * step; }

}  // namespace

// The fill of the steering bar: a sensitivity of 1 gives 0, 6 gives 1, and 3 gives (3 - 1) / 5 =
// 0.4. The clamp keeps a value outside the range from giving a fill below 0 or above 1.
// SetSteerShare goes the other way.
float SettingPanel::SteerShare(float sensitivity) {
  return std::clamp((sensitivity - kMinSensitivity) / (kMaxSensitivity - kMinSensitivity), 0.0f, 1.0f);
}

void SettingPanel::WirePointerAreas() {
  // The pad takes its tap on the press, as a key would: a click's release comes later.
  if (tapObj) {
    // The press is only noted here. OnCalibrationUpdate turns it into a tap and reads the clock
    // there, just as it does for a key.
    engine::EventTriggerListener::Get(tapObj)->OnEventPointerDown = [this](engine::PointerEventData&) {
      padPressed = true;
    };
  }
  // A press or a drag on a bar puts the value under the pointer.
  auto bar = [this](engine::GameObject* object, void (SettingPanel::*set)(float)) {
    if (object == nullptr) return;
    auto* rect = object->GetComponent<engine::RectTransform>();
    // Captured by value, because the handler runs long after this function has returned.
    auto onPointer = [this, rect, set](engine::PointerEventData& data) {
      glm::vec2 local;
      if (rect == nullptr || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                                 *rect, data.position, data.pressEventCamera, local)) {
        return;
      }
      // The share is measured from the rect's own left edge, which need not be at 0: on a bar from
      // -100 to 100, a press at 50 gives 150 / 200 = 0.75.
      const engine::UiRect area = rect->Rect();
      // A rect without width would make the division below meaningless.
      if (area.size.x <= 0.0f) return;
      (this->*set)(std::clamp((local.x - area.min.x) / area.size.x, 0.0f, 1.0f));
    };
    auto* listener = engine::EventTriggerListener::Get(object);
    listener->OnEventPointerDown = onPointer;
    listener->OnEventDrag = onPointer;
  };
  bar(musicBar, &SettingPanel::SetMusicShare);
  bar(effectsBar, &SettingPanel::SetEffectsShare);
  bar(steerBar, &SettingPanel::SetSteerShare);
}

// Draws the rows from the stored values. The volume, steering, device and offset setters end with
// this call instead of drawing what they were given, so the screen shows what was really kept.
void SettingPanel::RefreshDesktopRows() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  const float music = std::clamp(user->SoundVolume(), 0.0f, 1.0f);
  const float effects = PlayerSettings::EffectsVolume();
  if (musicFill) musicFill->SetFillAmount(music);
  SetText(musicValue, Percent(music));
  if (effectsFill) effectsFill->SetFillAmount(effects);
  SetText(effectsValue, Percent(effects));
  if (steerFill) steerFill->SetFillAmount(SteerShare(user->Sensitivity()));
  SetText(steerValue, OneDecimal(user->Sensitivity()));
  if (deviceText) {
    const std::string device = PlayerSettings::AudioDevice();
    if (device.empty()) {
      deviceText->SetKey("settings.default_device");
    } else {
      deviceText->SetText(engine::AudioSystem::ShortDeviceName(device));
    }
  }
  SetText(offsetText, SignedMs(PlayerSettings::AudioOffsetMs()));
  if (languageText) languageText->SetTemplateText(ScreenLanguage::Label(ScreenLanguage::Choice()));
}

void SettingPanel::RefreshLanguage() {
  RefreshDesktopRows();
  // The result and the apply button's words are formatted in code, so an open calibration view has
  // to be drawn again as well.
  if (calibrating) ShowCalibration();
}

// --- language ---

namespace {
// Treats the choices as a ring. In C++ a negative left side gives a negative remainder, so count
// is added before the second %: with 5 choices, one step back from 0 is -1, then 4, the last one.
// A current choice that is not in the list counts as index 0. The list must not be empty, as count
// is the divisor.
void StepLanguage(int step) {
  const auto& choices = ScreenLanguage::Choices();
  const auto at = std::find(choices.begin(), choices.end(), ScreenLanguage::Choice());
  const int index = at == choices.end() ? 0 : static_cast<int>(at - choices.begin());
  const int count = static_cast<int>(choices.size());
  ScreenLanguage::Choose(choices[static_cast<size_t>(((index + step) % count + count) % count)]);
}
}  // namespace

void SettingPanel::OnHandleLanguagePrev() { StepLanguage(-1); }

void SettingPanel::OnHandleLanguageNext() { StepLanguage(1); }

// --- volumes and sensitivity ---

void SettingPanel::SetMusicShare(float share) {
  // A drag can give any fraction, so the share is rounded to whole percents, the precision the row
  // shows: 0.374 becomes 0.37. It is stored before ApplyVolumes so that the new volume is there to
  // apply.
  UserDataCtrl::Instance()->UpdateSoundVolume(Snap(std::clamp(share, 0.0f, 1.0f), 0.01f));
  AudioManager::Instance()->ApplyVolumes();
  RefreshDesktopRows();
}

void SettingPanel::SetEffectsShare(float share) {
  PlayerSettings::SetEffectsVolume(Snap(std::clamp(share, 0.0f, 1.0f), 0.01f));
  RefreshDesktopRows();
}

void SettingPanel::SetSteerShare(float share) {
  // Maps the share back onto the range, then rounds to the one decimal the row shows: 0.424 gives
  // 1 + 0.424 * 5 = 3.12, stored as 3.1.
  const float sensitivity = kMinSensitivity + std::clamp(share, 0.0f, 1.0f) * (kMaxSensitivity - kMinSensitivity);
  UserDataCtrl::Instance()->UpdateSensitivity(Snap(sensitivity, 0.1f));
  RefreshDesktopRows();
}

void SettingPanel::OnHandleMusicDown() {
  // The snap also brings a value left by a drag back onto tenths: 0.37 less 0.1 is 0.27, which
  // becomes 0.3, and the next press gives 0.2. SetMusicShare clamps, so a press at 0 stays there.
  SetMusicShare(Snap(UserDataCtrl::Instance()->SoundVolume() - kVolumeStep, kVolumeStep));
}
void SettingPanel::OnHandleMusicUp() {
  SetMusicShare(Snap(UserDataCtrl::Instance()->SoundVolume() + kVolumeStep, kVolumeStep));
}
// The click after the change (its button is silent): the player hears the new effects volume.
void SettingPanel::OnHandleEffectsDown() {
  SetEffectsShare(Snap(PlayerSettings::EffectsVolume() - kVolumeStep, kVolumeStep));
  Click();
}
void SettingPanel::OnHandleEffectsUp() {
  SetEffectsShare(Snap(PlayerSettings::EffectsVolume() + kVolumeStep, kVolumeStep));
  Click();
}
void SettingPanel::OnHandleSteerDown() {
  // Writes the sensitivity itself, since SetSteerShare takes a share from 0 to 1, so the lower
  // limit has to be held here. From 3.2 a press goes to 2.7 and snaps to 2.5.
  const float next = std::max(kMinSensitivity, Snap(UserDataCtrl::Instance()->Sensitivity() - kSteerStep, kSteerStep));
  UserDataCtrl::Instance()->UpdateSensitivity(next);
  RefreshDesktopRows();
}
void SettingPanel::OnHandleSteerUp() {
  // The limit is applied after the snap: 5.8 plus 0.5 is 6.3, which snaps to 6.5 and is then held
  // at 6.
  const float next = std::min(kMaxSensitivity, Snap(UserDataCtrl::Instance()->Sensitivity() + kSteerStep, kSteerStep));
  UserDataCtrl::Instance()->UpdateSensitivity(next);
  RefreshDesktopRows();
}

// --- audio output ---

void SettingPanel::StepDevice(int direction) {
  // "" (the system's default) first, then OpenAL's devices in its order.
  std::vector<std::string> choices{""};
  for (const std::string& name : engine::AudioSystem::OutputDevices()) choices.push_back(name);
  const std::string current = PlayerSettings::AudioDevice();
  auto it = std::find(choices.begin(), choices.end(), current);
  const int count = static_cast<int>(choices.size());
  // A saved device that is no longer listed counts as the default entry, so stepping starts from
  // the top of the list.
  const int at = it == choices.end() ? 0 : static_cast<int>(it - choices.begin());
  // Wraps as StepLanguage does. The default entry keeps count at 1 or more, so the remainder is
  // always defined.
  const std::string next = choices[static_cast<size_t>(((at + direction) % count + count) % count)];
  PlayerSettings::SetAudioDevice(next);
  engine::AudioSystem::UseDevice(next);
  RefreshDesktopRows();
}

void SettingPanel::OnHandleDevicePrev() { StepDevice(-1); }
void SettingPanel::OnHandleDeviceNext() { StepDevice(1); }

// --- audio offset ---

void SettingPanel::SetOffsetMs(int milliseconds) {
  PlayerSettings::SetAudioOffsetMs(milliseconds);
  // The offset is read back from the settings, not passed straight on, so the audio uses the value
  // actually kept even if storing it adjusted it.
  AudioManager::Instance()->SetAudioOffsetMs(PlayerSettings::AudioOffsetMs());
  RefreshDesktopRows();
}

void SettingPanel::OnHandleOffsetDown() { SetOffsetMs(PlayerSettings::AudioOffsetMs() - kOffsetStepMs); }
void SettingPanel::OnHandleOffsetUp() { SetOffsetMs(PlayerSettings::AudioOffsetMs() + kOffsetStepMs); }

// --- calibration view ---

void SettingPanel::OnHandleCalibrateBtn() {
  SetActive(cardObj, false);
  SetActive(calibrateObj, true);
  // Pressing again while the view is open must not register the callback twice; it only starts the
  // clicks over.
  if (!calibrating) {
    calibrating = true;
    FrameUpdateManager::RegisterUpdate(FrameUpdateManager::Callback::Bind<&SettingPanel::OnCalibrationUpdate>(this));
  }
  StartClicks();
}

// Serves both the first start and a retry. Old taps and a press still waiting are dropped before
// the track starts, so nothing from the last round counts in the new one.
void SettingPanel::StartClicks() {
  calibration.Reset();
  padPressed = false;
  AudioManager::Instance()->PlayCalibrationClicks(OffsetCalibration::ClickTrack());
  ShowCalibration();
}

void SettingPanel::StopCalibration() {
  // Without a calibration running there is no callback to remove, and the music must not be
  // stopped.
  if (!calibrating) return;
  calibrating = false;
  // Has to bind the same method and object as the registration did, so that it names the same
  // callback.
  FrameUpdateManager::RemoveUpdate(FrameUpdateManager::Callback::Bind<&SettingPanel::OnCalibrationUpdate>(this));
  AudioManager::Instance()->StopBGMusic();
}

void SettingPanel::OnCalibrationUpdate() {
  const engine::Input& input = GameInput::Main();
  const bool key = input.KeyPressedThisFrame(engine::Key::Space) || input.KeyPressedThisFrame(engine::Key::Enter) ||
                   input.KeyPressedThisFrame(engine::Key::PadA);
  // One reading serves both the tap and the ring, so they refer to the same moment.
  const double clock = AudioManager::Instance()->MusicClipTime();
  // A key and a pad press in the same frame make one tap, and taps after the last one needed are
  // ignored.
  if ((key || padPressed) && !calibration.Done()) calibration.Tap(clock);
  // Cleared in each update, or a single press would count again on the next frame.
  padPressed = false;
  // The ring swells on each click as it is heard (the offset set now applied), so the eye can follow too.
  if (beatImage) {
    const double heard = clock - PlayerSettings::AudioOffsetMs() / 1000.0;
    // Beats are counted from half a beat into the track. At 1.75 beats heard, taking off the half
    // leaves 1.25, so a quarter of a beat has passed since the last click.
    const double sinceClick =
        std::fmod(std::max(0.0, heard - OffsetCalibration::kBeatSeconds / 2), OffsetCalibration::kBeatSeconds);
    // Fades from 1 to 0 over 0.15 seconds. After 0.05 seconds it is about 0.67, which makes the
    // alpha below 0.25 + 0.6 * 0.67, or about 0.65.
    const float glow = static_cast<float>(std::max(0.0, 1.0 - sinceClick / 0.15));
    beatImage->SetColor({0.55f, 0.42f, 0.95f, 0.25f + 0.6f * glow});
  }
  ShowCalibration();
}

void SettingPanel::ShowCalibration() {
  const OffsetCalibration::Summary result = calibration.Result();
  if (countText) {
    countText->SetText(std::to_string(result.taps) + " / " + std::to_string(OffsetCalibration::kBeats));
  }
  const bool done = calibration.Done();
  // Without taps there is no median to show. Blanking the text also removes the last round's
  // result on a retry.
  if (resultText && result.taps == 0) resultText->SetText("");
  if (resultText && result.taps != 0) {
    resultText->SetFormat("settings.calibration_result",
                          {{"median", SignedMs(static_cast<int>(std::lround(result.medianMs)))},
                           {"spread", std::to_string(static_cast<int>(std::lround(result.spreadMs)))}});
  }
  SetActive(applyObj, done);
  if (applyText) applyText->SetFormat("settings.use_offset", {{"offset", SignedMs(result.suggestedMs)}});
}

void SettingPanel::OnHandleApplyBtn() {
  // The button is hidden until the taps are complete; this check holds the same rule for any other
  // call.
  if (!calibration.Done()) return;
  SetOffsetMs(calibration.Result().suggestedMs);
  CloseCalibration();
}

void SettingPanel::OnHandleRetryBtn() { StartClicks(); }

void SettingPanel::OnHandleCalCloseBtn() { CloseCalibration(); }

// The way out shared by apply, the close button and the closing of the panel. The callback and the
// clicks stop first, then the card returns with its rows redrawn.
void SettingPanel::CloseCalibration() {
  StopCalibration();
  SetActive(calibrateObj, false);
  SetActive(cardObj, true);
  RefreshDesktopRows();
}

}  // namespace pawbeat
