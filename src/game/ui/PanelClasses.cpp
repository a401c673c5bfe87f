/*
 * Keeps two maps from class name to factory, one for logics and one for views, and makes the
 * halves of a screen from them. RegisterPanelClasses fills both; CreateLogic and CreateView look a
 * name up and run its factory. The maps live in one table made on first use, which a game reset
 * empties, so the classes must be registered again before anything more can be created.
 */
#include "game/ui/PanelClasses.h"

#include <map>

#include "game/core/GameReset.h"
#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"
#include "game/ui/screens/daily/DailyPanel.h"
#include "game/ui/screens/dialogs/LackGoldPanel.h"
#include "game/ui/screens/dialogs/RewardPanel.h"
#include "game/ui/screens/dialogs/TipPanel.h"
#include "game/ui/screens/loading/LoadingPanel.h"
#include "game/ui/screens/result/CelebrateLogic.h"
#include "game/ui/screens/result/CelebratePanel.h"
#include "game/ui/screens/result/GradePanel.h"
#include "game/ui/screens/run/DiedLogic.h"
#include "game/ui/screens/run/DiedPanel.h"
#include "game/ui/screens/run/GamePanel.h"
#include "game/ui/screens/run/PausePanel.h"
#include "game/ui/screens/settings/SettingPanel.h"
#include "game/ui/screens/sign/SignPanel.h"
#include "game/ui/screens/songs/SongLogic.h"
#include "game/ui/screens/songs/SongPanel.h"
#include "game/ui/screens/store/StorePanel.h"

namespace pawbeat {
namespace {

struct Table {
  // The transparent std::less<> lets find and count take a string_view without building a
  // std::string.
  std::map<std::string, PanelClasses::LogicFactory, std::less<>> logics;
  std::map<std::string, PanelClasses::ViewFactory, std::less<>> views;
};

Table& Classes() {
  static Table table;
  // The comma expression registers the release once, on the first call, and then yields true. The
  // release runs Clear, which enters this function again, so it must not run before this static is
  // initialised.
  static bool registered = (GameReset::RegisterRelease([] { PanelClasses::Clear(); }), true);
  (void)registered;
  return table;
}

}  // namespace

void PanelClasses::RegisterLogic(std::string name, LogicFactory factory) {
  Classes().logics[std::move(name)] = std::move(factory);
}

void PanelClasses::RegisterView(std::string name, ViewFactory factory) {
  Classes().views[std::move(name)] = std::move(factory);
}

std::unique_ptr<BaseLogic> PanelClasses::CreateLogic(std::string_view name) {
  auto& logics = Classes().logics;
  auto it = logics.find(name);
  // Calling an empty std::function would throw, so an empty factory counts as an unknown name.
  if (it == logics.end() || !it->second) return nullptr;
  std::unique_ptr<BaseLogic> logic = it->second();
  if (logic) logic->Construct();
  return logic;
}

std::unique_ptr<BasePanel> PanelClasses::CreateView(std::string_view name) {
  auto& views = Classes().views;
  auto it = views.find(name);
  if (it == views.end() || !it->second) return nullptr;
  // Unlike CreateLogic, no set-up call follows here; the view's own InitPanel still has to run.
  return it->second();
}

// Tests the name alone, so it is true even for an empty factory, for which CreateLogic gives
// nullptr.
bool PanelClasses::HasLogic(std::string_view name) { return Classes().logics.count(name) != 0; }
bool PanelClasses::HasView(std::string_view name) { return Classes().views.count(name) != 0; }

void PanelClasses::Clear() {
  // Only the factories go; screens already made belong to whoever holds their unique_ptr.
  Classes().logics.clear();
  Classes().views.clear();
}

// Running this twice is harmless to the table, as each name's factory is just replaced by an equal
// one.
void RegisterPanelClasses() {
  // The screens register here as they are built.
  PanelClasses::Register<LoadingLogic, LoadingPanel>();
  PanelClasses::Register<PauseLogic, PausePanel>();
  PanelClasses::Register<TipLogic, TipPanel>();
  PanelClasses::Register<GameLogic, GamePanel>();
  PanelClasses::Register<CelebrateLogic, CelebratePanel>();
  PanelClasses::Register<DiedLogic, DiedPanel>();
  PanelClasses::Register<SettingLogic, SettingPanel>();
  PanelClasses::Register<GradeLogic, GradePanel>();
  PanelClasses::Register<LackGoldLogic, LackGoldPanel>();
  PanelClasses::Register<SongLogic, SongPanel>();
  PanelClasses::Register<SignLogic, SignPanel>();
  PanelClasses::Register<RewardLogic, RewardPanel>();
  PanelClasses::Register<DailyLogic, DailyPanel>();
  PanelClasses::Register<StoreLogic, StorePanel>();
}

}  // namespace pawbeat
