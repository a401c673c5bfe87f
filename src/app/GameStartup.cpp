#include "app/GameStartup.h"

#include <nlohmann/json.hpp>

#include "app/Paths.h"
#include "app/SongImporterWiring.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/sdk/AdFill.h"
#include "engine/storage/DataFolderCheck.h"
#include "engine/storage/DurableWriter.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Settings.h"
#include "game/core/AppConstant.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameReset.h"
#include "game/mysongs/MySongs.h"
#include "game/net/SongPackManager.h"
#include "game/net/WebRequestManager.h"

namespace pawbeat::app {

bool StartGame(const AppOptions& options, int screenWidth, int screenHeight) {
  UseFolders(options);
  // Before the first save, so an unwritable folder is told once rather than by every save.
  engine::DataFolderCheck::Writable();
  // A second instance on the same folder plays without saving rather than overwrite the first one's progress.
  engine::PersistentFolder::Claim();

  nlohmann::json defaults = nlohmann::json::object();
  if (auto text = engine::Resources::LoadText("Config/settings")) {
    defaults = nlohmann::json::parse(*text, nullptr, false);
    if (defaults.is_discarded()) {
      engine::Log::Error("settings: the packaged Config/settings is not JSON");
      defaults = nlohmann::json::object();
    }
  }
  engine::Settings::Load(defaults,
                         options.configFile.empty() ? engine::Settings::DefaultUserFile() : options.configFile);
  if (!options.ads.empty()) engine::AdFill::ApplyAdsOption(options.ads);

  AppConstant::Configure(screenWidth, screenHeight, engine::Resources::Root(), engine::PersistentFolder::Path(),
                         engine::Resources::Root());
  RegisterComponentTypes();

  engine::GameObject* game = engine::Templates::Instantiate("Scene/Game");
  if (!game) {
    engine::Log::Error("pawbeat: cannot build the scene from " + engine::Resources::Root() + "/Scene/Game.json");
    return false;
  }
  game->SetName("Game");
  GameCommons::OnAwaken();
  // Songs that are neither packaged nor cached are downloaded from here on.
  WebRequestManager::Instance();
  // The songs of the cached song pack now, the server's once its index arrives.
  SongPackManager::Instance();
  // The player's own songs: those imported before are listed at once, new MP3s are imported in the background.
  InstallSongImporter();
  MySongs::Instance();
  // From the first frame on, saves are written by the storage thread, never on a frame; StopGame ends it.
  engine::DurableWriter::Start();
  return true;
}

// The reset ends the storage thread once everything saved is on the disk.
void StopGame() { GameReset::ResetAll(); }

}  // namespace pawbeat::app
