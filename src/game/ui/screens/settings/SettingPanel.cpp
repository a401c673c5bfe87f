#include "game/ui/screens/settings/SettingPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/AppLinks.h"
#include "game/presentation/AudioManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

void Click() { AudioManager::Instance()->PlayOneShot("btn"); }

void ShowSwitch(engine::Image* image, int state) {
  if (image) image->SetSprite(SettingPanel::kAtlas, state != 0 ? SettingPanel::kOnSprite : SettingPanel::kOffSprite);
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
