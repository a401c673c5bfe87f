// The song list's two costs: its first opening (the templates parsed, the atlases loaded and the rows in view made;
// the others follow a few a frame), and each later opening, which only refreshes the rows made. The packaged table
// (20 songs) is listed, or a long one (song packs, own music): its songs again under new ids.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "BenchSmoke.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
#include "game/config/SongListManager.h"
#include "game/core/AppConstant.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameReset.h"
#include "game/core/PanelLinks.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/songs/SongPanel.h"

namespace {

namespace fs = std::filesystem;
using namespace pawbeat;

const fs::path& DataFolder() {
  static const fs::path data = fs::temp_directory_path() / ("pawbeat-bench-song-panel-" + std::to_string(::getpid()));
  return data;
}

// The packaged songs repeated under new ids up to `count` songs (fewer: the table as it is).
void LengthenSongTable(int count) {
  SongListManager* table = SongListManager::Instance();
  const std::vector<SongList> packaged = table->ReadData;
  for (int i = static_cast<int>(packaged.size()); i < count && !packaged.empty(); ++i) {
    SongList song = packaged[static_cast<std::size_t>(i) % packaged.size()];
    song.id = 100000 + i;
    table->dic.Add(song.id, song);
    table->ReadData.push_back(song);
  }
}

// A fresh game scene on the packaged assets, with a returning player's record, no screen made yet.
bool FreshScene(int songs) {
  GameReset::ResetAll();
  RegisterComponentTypes();
  engine::Log::SetEcho(false);
  std::error_code ec;
  const fs::path assets = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
  fs::create_directories(DataFolder());
  engine::Resources::SetRoot(assets.string());
  engine::PersistentFolder::Override(DataFolder().string());
  AppConstant::Configure(720, 1560, assets.string(), DataFolder().string(), assets.string());
  engine::GameObject* game = engine::Templates::Instantiate("Scene/Game");
  if (!game) return false;
  game->SetName("Game");
  GameCommons::OnAwaken();
  UIPanelManager::InstallLinks();
  UserDataCtrl::Instance()->UpdateNewPlayer();
  LengthenSongTable(songs);
  return true;
}

void Finish() {
  GameReset::ResetAll();
  engine::AudioSystem::Close();
  engine::PersistentFolder::Reset();
  engine::Preferences::Reset();  // a store left open would write its file into the removed folder again
  fs::remove_all(DataFolder());
}

size_t Rows(SongPanel* view) {
  return view ? view->allItemList.size() + view->hotItemList.size() + view->popItemList.size() : 0;
}

void BM_SongListFirstOpen(benchmark::State& state) {
  engine::AudioSystem::Open(engine::AudioOutput::Virtual);
  size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!FreshScene(static_cast<int>(state.range(0)))) {
      state.SkipWithError("no scene template");
      break;
    }
    state.ResumeTiming();
    UIPanelManager::Instance()->OpenPanel(PanelType::SongPanel);
    state.PauseTiming();
    rows = Rows(UIPanelManager::Instance()->GetView<SongPanel>(PanelType::SongPanel));
    state.ResumeTiming();
  }
  state.counters["songs"] = static_cast<double>(SongListManager::Instance()->ReadData.size());
  state.counters["rows"] = static_cast<double>(rows);
  Finish();
}
BENCHMARK(BM_SongListFirstOpen)
    ->ArgName("songs")
    ->Arg(20)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::Count(20));

void BM_SongListReopen(benchmark::State& state) {
  engine::AudioSystem::Open(engine::AudioOutput::Virtual);
  if (!FreshScene(static_cast<int>(state.range(0)))) {
    state.SkipWithError("no scene template");
    return;
  }
  UIPanelManager* screens = UIPanelManager::Instance();
  screens->OpenPanel(PanelType::SongPanel);
  for (auto _ : state) {
    state.PauseTiming();
    screens->ClosePanel(PanelType::SongPanel);
    state.ResumeTiming();
    screens->OpenPanel(PanelType::SongPanel);
  }
  state.counters["rows"] = static_cast<double>(Rows(screens->GetView<SongPanel>(PanelType::SongPanel)));
  Finish();
}
BENCHMARK(BM_SongListReopen)->ArgName("songs")->Arg(20)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
