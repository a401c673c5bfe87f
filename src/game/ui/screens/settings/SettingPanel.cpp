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
#include "game/ui/PanelContainer.h"
#include "game/ui/SpriteWords.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

void Click() { AudioManager::Instance()->PlayOneShot("btn"); }

// The words stand in the half of the track the knob leaves free.
constexpr float kOnWordsX = -33.0f;
constexpr float kOffWordsX = 31.0f;
constexpr glm::vec4 kOffWordsColor{0.725f, 0.682f, 0.871f, 1.0f};

void ShowSwitch(engine::Image* image, int state) {
  if (image) image->SetSprite(SettingPanel::kAtlas, state != 0 ? SettingPanel::kOnSprite : SettingPanel::kOffSprite);
  engine::Text* words = SpriteWords(image, "State");
  if (!words) return;
  engine::RectTransform* box = words->GetRectTransform();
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
  VibrateBtn = panelContainer->Get<engine::Button>("VibrateBtn");
  SoundBtn = panelContainer->Get<engine::Button>("SoundBtn");
  TermsBtn = panelContainer->Get<engine::Button>("TermsBtn");
  PrivaryBtn = panelContainer->Get<engine::Button>("PrivaryBtn");
  CloseBtn = panelContainer->Get<engine::Button>("CloseBtn");
  // A switch's own image is its state.
  if (VibrateBtn) vibrateImage = VibrateBtn->GetGameObject()->GetComponent<engine::Image>();
  if (SoundBtn) soundImage = SoundBtn->GetGameObject()->GetComponent<engine::Image>();
  if (VibrateBtn) VibrateBtn->AddListener([this] { OnHandleVibrateBtn(); });
  if (SoundBtn) SoundBtn->AddListener([this] { OnHandleSoundBtn(); });
  if (TermsBtn) TermsBtn->AddListener([this] { OnHandleTermsBtn(); });
  if (PrivaryBtn) PrivaryBtn->AddListener([this] { OnHandlePrivaryBtn(); });
  if (CloseBtn) CloseBtn->AddListener([this] { OnHandleCloseBtn(); });
  WireDesktopRows();
}

void SettingPanel::OnOpenPanel() {
  BasePanel::OnOpenPanel();
  RefreshPanel();
  AdManager::Instance()->HideBannerAd(false);
}

void SettingPanel::ClosePanel() {
  if (calibrating) CloseCalibration();
  if (AdManager::HasInstance()) AdManager::Instance()->HideBannerAd(true);
  BasePanel::ClosePanel();
}

void SettingPanel::RefreshPanel() {
  UserDataCtrl* user = UserDataCtrl::Instance();
  ShowSwitch(vibrateImage, user->VibrationState());
  ShowSwitch(soundImage, user->SoundState());
  RefreshDesktopRows();
}

// The click plays before the change: switching sound off still clicks, switching it on does not.
void SettingPanel::OnHandleSoundBtn() {
  Click();
  UserDataCtrl* user = UserDataCtrl::Instance();
  user->UpdateSoundState(user->SoundState() == 1 ? 0 : 1);
  AudioManager::Instance()->ApplyVolumes();  // the music goes quiet or comes back at once
  RefreshPanel();
}

void SettingPanel::OnHandleVibrateBtn() {
  Click();
  UserDataCtrl* user = UserDataCtrl::Instance();
  user->UpdateVibrationState(user->VibrationState() == 1 ? 0 : 1);
  RefreshPanel();
}

void SettingPanel::OnHandleTermsBtn() {
  Click();
  AppLinks::OpenTerms();
}

void SettingPanel::OnHandlePrivaryBtn() {
  Click();
  AppLinks::OpenPrivacy();
}

void SettingPanel::OnHandleCloseBtn() {
  Click();
  UIPanelManager::Instance()->ClosePanel(PanelType::SettingPanel);
}

}  // namespace pawbeat
