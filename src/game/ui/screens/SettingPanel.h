#pragma once
// The settings screen: the sound-effect and vibration switches (each writes the progress record at once) and the
// terms of service and privacy policy, opened in the system browser. The banner advert shows while it is open.

#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace pawbeat {

class SettingPanel : public BasePanel {
 public:
  static constexpr const char* kAtlas = "Setting";
  static constexpr const char* kOnSprite = "cat_sz_ok";
  static constexpr const char* kOffSprite = "cat_sz_no";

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

  engine::Button* VibrateBtn = nullptr;
  engine::Button* SoundBtn = nullptr;
  engine::Button* TermsBtn = nullptr;
  engine::Button* PrivaryBtn = nullptr;
  engine::Button* CloseBtn = nullptr;
  engine::Image* vibrateImage = nullptr;
  engine::Image* soundImage = nullptr;
};

class SettingLogic : public BaseLogic {
 public:
  void SetLogicBtnType() override { btnType = PanelBtnType::SettingPanel; }
};

}  // namespace pawbeat
