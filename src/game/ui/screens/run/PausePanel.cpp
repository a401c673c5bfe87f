/*
 * Offers two ways out of a paused run. Either button closes the panel first and then moves the
 * game state on, to GameResume or to GameEnd. Quitting also sends the analytics, broadcasts the
 * quit and stores the result before the state changes.
 */
#include "game/ui/screens/run/PausePanel.h"

#include "engine/ui/Button.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/core/PanelLinks.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/presentation/AudioManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/services/TrackDataCtrl.h"
#include "game/services/TrackEventManager.h"
#include "game/ui/ScreenTables.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {

void PausePanel::OnAwaken() {
  static constexpr WidgetSlot<PausePanel> kWidgets[] = {
      {"ContinueBtn", Into<&PausePanel::ContinueBtn>},
      {"CloseBtn", Into<&PausePanel::CloseBtn>},
  };
  // Each handler plays the click itself, before what it does.
  static constexpr ButtonSlot<PausePanel> kButtons[] = {
      {Into<&PausePanel::ContinueBtn>, Call<&PausePanel::OnContinueBtn>, Click::Silent},
      {Into<&PausePanel::CloseBtn>, Call<&PausePanel::OnCloseBtn>, Click::Silent},
  };
  BindWidgets(*this, panelContainer, "PausePanel", kWidgets);
  WireButtons(*this, kButtons);
}

void PausePanel::OnOpenPanel() {
  BasePanel::OnOpenPanel();
  AdManager::Instance()->HideBannerAd(false);
}

void PausePanel::ClosePanel() {
  BasePanel::ClosePanel();
  // The check lets the panel close when there is no ad manager, without calling Instance() in that
  // case.
  if (AdManager::HasInstance()) AdManager::Instance()->HideBannerAd(true);
}

void PausePanel::OnContinueBtn() {
  AudioManager::Instance()->PlayOneShot("btn");
  UIPanelManager::Instance()->ClosePanel(PanelType::PausePanel);
  GameCtrl::Instance()->UpdateGameState(GameState::GameResume);
}

void PausePanel::OnCloseBtn() {
  // The song, stars and score are copied before anything else runs, so none of the steps below can
  // change what is recorded at the end.
  PlayerManager* run = PlayerManager::Instance();
  const int songId = run->ToPalyMp3ID;
  const int stars = run->StarCount;
  const int score = run->PlayingScore;
  AudioManager::Instance()->PlayOneShot("btn");
  TrackEventManager::Instance()->Track("give_up", "giveup_type=pause&songname=" + run->PlayingSongName);
  TrackDataCtrl::Instance()->UpdateTrackData(false, true, AudioManager::Instance()->PlayingTime(), stars, 0, false);
  UIPanelManager::Instance()->ClosePanel(PanelType::PausePanel);
  // The result screen may not be made yet: it then reads the quit from the run's analytics record.
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandlePauseState, true);
  UserDataCtrl* user = UserDataCtrl::Instance();
  // A daily run only updates the total game count; its stars and score are not written under the
  // song's id.
  if (PanelLinks::DailyState) {
    user->UpdateTotalGameNum();
  } else {
    user->UpdateSongData(songId, stars, score);
  }
  // The state changes last, so whatever reacts to GameEnd comes after the broadcast and the stored
  // result.
  GameCtrl::Instance()->UpdateGameState(GameState::GameEnd);
}

}  // namespace pawbeat
