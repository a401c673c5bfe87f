#pragma once
// The settings screen: the sound and vibration switches (each writes the progress record at once), the terms of
// service and privacy policy, opened in the system browser, and the desktop rows (SettingPanelDesktop.cpp): music
// and effects volumes, steering sensitivity, the audio output device and the audio offset with its tap-along
// calibration view, shown in place of the settings card. The banner advert shows while it is open.

#include "game/presentation/OffsetCalibration.h"
#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace pawbeat {

class SettingPanel : public BasePanel {
 public:
  static constexpr const char* kAtlas = "Setting";
  static constexpr const char* kOnSprite = "cat_sz_ok";
  static constexpr const char* kOffSprite = "cat_sz_no";
  // The steering slider's range (the drag's default is 3).
  static constexpr float kMinSensitivity = 1.0f;
  static constexpr float kMaxSensitivity = 6.0f;
  static float SteerShare(float sensitivity);

  void OnAwaken() override;
  void OnOpenPanel() override;
  void ClosePanel() override;

  // The two switches from the record: on is anything but 0.
  void RefreshPanel();

  void OnHandleSoundBtn();
  void OnHandleVibrateBtn();
  void OnHandleTermsBtn();
  void OnHandlePrivaryBtn();
  void OnHandleCloseBtn();

  // Desktop rows.
  void RefreshDesktopRows();
  void SetMusicShare(float share);
  void SetEffectsShare(float share);
  void SetSteerShare(float share);
  void SetOffsetMs(int milliseconds);
  void OnHandleMusicDown();
  void OnHandleMusicUp();
  void OnHandleEffectsDown();
  void OnHandleEffectsUp();
  void OnHandleSteerDown();
  void OnHandleSteerUp();
  void OnHandleDevicePrev();
  void OnHandleDeviceNext();
  void OnHandleLanguagePrev();
  void OnHandleLanguageNext();
  // The row's texts and the code-written ones again, in the language now shown.
  void RefreshLanguage() override;
  void OnHandleOffsetDown();
  void OnHandleOffsetUp();
  // Calibration view.
  void OnHandleCalibrateBtn();
  void OnHandleApplyBtn();
  void OnHandleRetryBtn();
  void OnHandleCalCloseBtn();
  void OnCalibrationUpdate();
  // True while the calibration view counts taps: Space, Enter and A are taps then, not presses.
  bool Listening() const { return calibrating && !calibration.Done(); }
  const OffsetCalibration& Calibration() const { return calibration; }

  engine::Button* VibrateBtn = nullptr;
  engine::Button* SoundBtn = nullptr;
  engine::Button* TermsBtn = nullptr;
  engine::Button* PrivaryBtn = nullptr;
  engine::Button* CloseBtn = nullptr;
  engine::Image* vibrateImage = nullptr;
  engine::Image* soundImage = nullptr;
  engine::Image* musicFill = nullptr;
  engine::Image* effectsFill = nullptr;
  engine::Image* steerFill = nullptr;
  engine::Text* languageText = nullptr;
  engine::Text* musicValue = nullptr;
  engine::Text* effectsValue = nullptr;
  engine::Text* steerValue = nullptr;
  engine::Text* deviceText = nullptr;
  engine::Text* offsetText = nullptr;
  engine::GameObject* cardObj = nullptr;
  engine::GameObject* calibrateObj = nullptr;
  engine::Image* beatImage = nullptr;
  engine::Text* countText = nullptr;
  engine::Text* resultText = nullptr;
  engine::Text* applyText = nullptr;
  engine::GameObject* applyObj = nullptr;

 private:
  // The bars' press and drag, the calibration pad's press.
  void WirePointerAreas();
  void StepDevice(int direction);
  void StartClicks();
  void StopCalibration();
  void CloseCalibration();
  void ShowCalibration();

  // The desktop rows' steps and the calibration view's buttons, and the areas that take a press or a drag.
  engine::Button* musicMinusBtn = nullptr;
  engine::Button* musicPlusBtn = nullptr;
  engine::Button* effectsMinusBtn = nullptr;
  engine::Button* effectsPlusBtn = nullptr;
  engine::Button* steerMinusBtn = nullptr;
  engine::Button* steerPlusBtn = nullptr;
  engine::Button* devicePrevBtn = nullptr;
  engine::Button* deviceNextBtn = nullptr;
  engine::Button* languagePrevBtn = nullptr;
  engine::Button* languageNextBtn = nullptr;
  engine::Button* offsetMinusBtn = nullptr;
  engine::Button* offsetPlusBtn = nullptr;
  engine::Button* calibrateBtn = nullptr;
  engine::Button* retryBtn = nullptr;
  engine::Button* calCloseBtn = nullptr;
  engine::GameObject* musicBar = nullptr;
  engine::GameObject* effectsBar = nullptr;
  engine::GameObject* steerBar = nullptr;
  engine::GameObject* tapObj = nullptr;

  OffsetCalibration calibration;
  bool calibrating = false;
  bool padPressed = false;
};

class SettingLogic : public BaseLogic {
 public:
  void SetLogicBtnType() override { btnType = PanelBtnType::SettingPanel; }
};

}  // namespace pawbeat
