#include "game/core/MainScript.h"

#include <clocale>
#include <locale>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/storage/Saving.h"
#include "engine/storage/WriteFaults.h"
#include "game/core/GameCommons.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/services/LogEventManager.h"
#include "game/services/TrackDataCtrl.h"
#include "game/services/TrackEventManager.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {

void MainScript::Register() { engine::ComponentRegistry::Register<MainScript>("MainScript"); }

bool MainScript::ReadFields(const nlohmann::json& fields, std::string& error) {
  return engine::fields::ReadBool(fields, "ShowLog", ShowLog, error);
}

void MainScript::Awake() {
  // Beat maps, tables and records use a dot for decimals whatever the machine's language.
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, "C");
  engine::Log::SetEnabled(ShowLog);
  GameCommons::OnAwaken();
  // The advert service tells the player through the tip screen, which must exist before its message goes out.
  AdManager::openTipPanel = [] { UIPanelManager::Instance()->OpenPanel(PanelType::TipPanel); };
  // A full or read-only disk fails every save: the player hears it once, in the tip screen.
  engine::WriteFaults::SetNoticeHandler([](const std::string& notice) {
    UIPanelManager::Instance()->OpenPanel(PanelType::TipPanel);
    MessageManager::BroadMessage(MessageNames::OnHandleTip, notice);
  });
}

void MainScript::Start() {
  TrackEventManager::Instance()->StartAnalytics();
  LogEventManager::Instance()->TrackDay();
  // The advert service starts with the game: its adverts load a few seconds apart, so one made on first use
  // (the first revive screen) would have no video ready within the countdown.
  AdManager::Instance();
  UIPanelManager::Instance()->OpenPanel(PanelType::LoadingPanel);
  MessageManager::BroadMessage(MessageNames::OnHandleOpenLoadingPanle);
  ShowSavingNotice();
  TrackDataCtrl* track = TrackDataCtrl::Instance();
  track->PostTrack();
  track->PostRewardTrack();
  track->PostInterTrack();
}

void MainScript::ShowSavingNotice() {
  // The record is read here at the latest, so a progress file that cannot be read is known before the notice.
  UserDataCtrl::Instance();
  if (engine::Saving::Allowed()) return;
  UIPanelManager::Instance()->OpenPanel(PanelType::TipPanel);
  MessageManager::BroadMessage(MessageNames::OnHandleTip, std::string(engine::Saving::Notice()));
}

void MainScript::OnDestroy() {
  // A game reset may already have released the manager; do not make a new one on the way out.
  if (UIPanelManager::HasInstance()) UIPanelManager::Instance()->Dispose();
}

}  // namespace pawbeat
