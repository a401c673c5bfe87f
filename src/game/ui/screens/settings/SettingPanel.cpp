/*
 * Sets up the settings screen and runs its two switches. OnAwaken ties the template's widgets to
 * the fields and the buttons to their handlers, including those of the desktop rows and the
 * calibration view. A switch handler changes the value held by UserDataCtrl and then calls
 * RefreshPanel, which draws from the stored values, so the panel keeps no switch state of its own.
 */
#include "game/ui/screens/settings/SettingPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AppLinks.h"
#include "game/presentation/AudioManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/ui/ScreenTables.h"
#include "game/ui/SpriteWords.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

// The words stand in the half of the track the knob leaves free.
constexpr float kOnWordsX = -33.0f;
constexpr float kOffWordsX = 31.0f;
constexpr glm::vec4 kOffWordsColor{0.725f, 0.682f, 0.871f, 1.0f};

// Draws one switch from its stored state: first the sprite, then the word for on or off with its
// colour and its side of the track. Any state but 0 is drawn as on. Without a word object only the
// sprite changes.
void ShowSwitch(engine::Image* image, int state) {
  if (image) image->SetSprite(SettingPanel::kAtlas, state != 0 ? SettingPanel::kOnSprite : SettingPanel::kOffSprite);
  engine::Text* words = SpriteWords(image, "State");
  if (!words) return;
  engine::RectTransform* box = words->GetRectTransform();
  // Only x differs between the two states. The y read here is written back, so the height the
  // words already have is kept.
  const glm::vec2 at = box->AnchoredPosition();
  if (state != 0) {
    words->SetKey("settings.on");
    words->SetColor(glm::vec4(1.0f));
    box->SetAnchoredPosition({kOnWordsX, at.y});
  } else {
    words->SetKey("settings.off");
    words->SetColor(kOffWordsColor);
    box->SetAnchoredPosition({kOffWordsX, at.y});
  }
}

}  // namespace

void SettingPanel::OnAwaken() {
  using S = SettingPanel;
  static constexpr WidgetSlot<S> kWidgets[] = {
      {"VibrateBtn", Into<&S::VibrateBtn>},
      {"VibrateBtn", Into<&S::vibrateImage>},  // a switch's own image is its state
      {"SoundBtn", Into<&S::SoundBtn>},
      {"SoundBtn", Into<&S::soundImage>},
      {"TermsBtn", Into<&S::TermsBtn>},
      {"PrivaryBtn", Into<&S::PrivaryBtn>},
      {"CloseBtn", Into<&S::CloseBtn>},
      // The desktop rows.
      {"MusicMinusBtn", Into<&S::musicMinusBtn>},
      {"MusicPlusBtn", Into<&S::musicPlusBtn>},
      {"EffectsMinusBtn", Into<&S::effectsMinusBtn>},
      {"EffectsPlusBtn", Into<&S::effectsPlusBtn>},
      {"SteerMinusBtn", Into<&S::steerMinusBtn>},
      {"SteerPlusBtn", Into<&S::steerPlusBtn>},
      {"DevicePrevBtn", Into<&S::devicePrevBtn>},
      {"DeviceNextBtn", Into<&S::deviceNextBtn>},
      {"LanguagePrevBtn", Into<&S::languagePrevBtn>},
      {"LanguageNextBtn", Into<&S::languageNextBtn>},
      {"OffsetMinusBtn", Into<&S::offsetMinusBtn>},
      {"OffsetPlusBtn", Into<&S::offsetPlusBtn>},
      {"CalibrateBtn", Into<&S::calibrateBtn>},
      {"RetryBtn", Into<&S::retryBtn>},
      {"CalCloseBtn", Into<&S::calCloseBtn>},
      {"MusicFill", Into<&S::musicFill>},
      {"EffectsFill", Into<&S::effectsFill>},
      {"SteerFill", Into<&S::steerFill>},
      {"MusicValue", Into<&S::musicValue>},
      {"EffectsValue", Into<&S::effectsValue>},
      {"SteerValue", Into<&S::steerValue>},
      {"DeviceText", Into<&S::deviceText>},
      {"OffsetText", Into<&S::offsetText>},
      {"LanguageText", Into<&S::languageText>},
      {"MusicBar", Into<&S::musicBar>},
      {"EffectsBar", Into<&S::effectsBar>},
      {"SteerBar", Into<&S::steerBar>},
      // The calibration view.
      {"Card", Into<&S::cardObj>},
      {"Calibrate", Into<&S::calibrateObj>},
      {"Beat", Into<&S::beatImage>},
      {"Count", Into<&S::countText>},
      {"Result", Into<&S::resultText>},
      {"ApplyText", Into<&S::applyText>},
      {"ApplyBtn", Into<&S::applyObj>},
      {"TapBtn", Into<&S::tapObj>},
  };
  // The calibration pad has no row here because WirePointerAreas takes its press instead of a
  // click. The apply button is wired through applyObj, the same field ShowCalibration uses to show
  // and hide it.
  static constexpr ButtonSlot<S> kButtons[] = {
      {Into<&S::VibrateBtn>, Call<&S::OnHandleVibrateBtn>},
      // The click plays before the change: switching sound off still clicks, switching it on does not.
      {Into<&S::SoundBtn>, Call<&S::OnHandleSoundBtn>},
      {Into<&S::TermsBtn>, Call<&S::OnHandleTermsBtn>},
      {Into<&S::PrivaryBtn>, Call<&S::OnHandlePrivaryBtn>},
      {Into<&S::CloseBtn>, Call<&S::OnHandleCloseBtn>},
      {Into<&S::musicMinusBtn>, Call<&S::OnHandleMusicDown>},
      {Into<&S::musicPlusBtn>, Call<&S::OnHandleMusicUp>},
      // The effects steps click after the change: the player hears the new volume.
      {Into<&S::effectsMinusBtn>, Call<&S::OnHandleEffectsDown>, Click::Silent},
      {Into<&S::effectsPlusBtn>, Call<&S::OnHandleEffectsUp>, Click::Silent},
      {Into<&S::steerMinusBtn>, Call<&S::OnHandleSteerDown>},
      {Into<&S::steerPlusBtn>, Call<&S::OnHandleSteerUp>},
      {Into<&S::devicePrevBtn>, Call<&S::OnHandleDevicePrev>},
      {Into<&S::deviceNextBtn>, Call<&S::OnHandleDeviceNext>},
      {Into<&S::languagePrevBtn>, Call<&S::OnHandleLanguagePrev>},
      {Into<&S::languageNextBtn>, Call<&S::OnHandleLanguageNext>},
      {Into<&S::offsetMinusBtn>, Call<&S::OnHandleOffsetDown>},
      {Into<&S::offsetPlusBtn>, Call<&S::OnHandleOffsetUp>},
      {Into<&S::calibrateBtn>, Call<&S::OnHandleCalibrateBtn>},
      {Into<&S::applyObj>, Call<&S::OnHandleApplyBtn>},
      {Into<&S::retryBtn>, Call<&S::OnHandleRetryBtn>},
      {Into<&S::calCloseBtn>, Call<&S::OnHandleCalCloseBtn>},
  };
  // Binding has to come first: the button table and WirePointerAreas both read the fields it
  // fills.
  BindWidgets(*this, panelContainer, "SettingPanel", kWidgets);
  WireButtons(*this, kButtons);
  WirePointerAreas();
}

void SettingPanel::OnOpenPanel() {
  BasePanel::OnOpenPanel();
  // Drawn again at each opening, so a value changed while the panel was closed shows correctly.
  RefreshPanel();
  AdManager::Instance()->HideBannerAd(false);
}

void SettingPanel::ClosePanel() {
  // A running calibration has a per-frame callback bound to this panel and a click track playing;
  // both would go on after the panel closed. Ending it also puts the settings card back for the
  // next opening.
  if (calibrating) CloseCalibration();
  if (AdManager::HasInstance()) AdManager::Instance()->HideBannerAd(true);
  BasePanel::ClosePanel();
}

void SettingPanel::RefreshPanel() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  ShowSwitch(vibrateImage, user->VibrationState());
  ShowSwitch(soundImage, user->SoundState());
  // The desktop rows are drawn here too, so this one call brings the whole card up to date.
  RefreshDesktopRows();
}

void SettingPanel::OnHandleSoundBtn() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  // 1 becomes 0 and anything else becomes 1. The new state is stored before ApplyVolumes and the
  // redraw, since both come after the change and have to reflect it.
  user->UpdateSoundState(user->SoundState() == 1 ? 0 : 1);
  AudioManager::Instance()->ApplyVolumes();  // the music goes quiet or comes back at once
  RefreshPanel();
}

void SettingPanel::OnHandleVibrateBtn() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  // The same toggle as for sound, but with no further call to apply it: only the stored value and
  // the drawn switch change.
  user->UpdateVibrationState(user->VibrationState() == 1 ? 0 : 1);
  RefreshPanel();
}

void SettingPanel::OnHandleTermsBtn() { AppLinks::OpenTerms(); }

void SettingPanel::OnHandlePrivaryBtn() { AppLinks::OpenPrivacy(); }

// The close is requested from the panel manager, not made by calling ClosePanel on this object
// directly.
void SettingPanel::OnHandleCloseBtn() { UIPanelManager::Instance()->ClosePanel(PanelType::SettingPanel); }

}  // namespace pawbeat
