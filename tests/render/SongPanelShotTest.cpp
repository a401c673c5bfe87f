// The song list as a player sees it: the game's scene on the packaged assets, a returning player with some songs
// played (the last one to continue, others unlocked, others still behind a video), one row loading its preview
// with the spinner, then playing it.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/net/WebRequestManager.h"
#include "game/presentation/SongAudioSource.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/songs/SongPanel.h"
#include "render/ScreenShotFixture.h"

namespace {

// A preview that stays loading until the test lets it play.
class HeldPreview final : public pawbeat::SongAudioSource {
 public:
  void DownLoadSongByID(int songID, ProgressBack progressBack, SuccessBack success, FailBack, bool) override {
    id = songID;
    progress = progressBack;
    done = success;
  }
  int id = 0;
  ProgressBack progress;
  SuccessBack done;
};

using SongPanelShotTest = rendertest::ScreenShotTest;

TEST_F(SongPanelShotTest, TheAllTabWithLockedUnlockedAndLastPlayedRowsAndAPreview) {
  engine::LogCapture log;
  ASSERT_NE(BootGame(3), nullptr);

  // A returning player: the first song finished with three stars and played last, two more unlocked, one of them
  // with two stars, one recorded without unlocking; the rest locked.
  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  user->UpdateGold(1250);
  user->UpdateSongData(1001, 3, 2380);
  user->AddSongData(1002);
  user->UpdateSongData(1002, 2, 1460);
  user->AddSongData(1003);
  user->UpdateSongData(1005, 1, 420);
  user->RecordeSongID(1001);

  pawbeat::GameCtrl::Instance()->GameReady(1001, 1, {}, false);
  auto* manager = pawbeat::UIPanelManager::Instance();
  for (int i = 0; i < 600 && !manager->IsPanelShown(pawbeat::PanelType::GamePanel); ++i) Frame();
  ASSERT_TRUE(manager->IsPanelShown(pawbeat::PanelType::GamePanel));
  manager->ClosePanel(pawbeat::PanelType::GamePanel);
  manager->OpenPanel(pawbeat::PanelType::SongPanel);
  auto* view = manager->GetView<pawbeat::SongPanel>(pawbeat::PanelType::SongPanel);
  ASSERT_NE(view, nullptr);

  HeldPreview preview;
  pawbeat::WebRequestManager::Instance();  // made first: it installs itself as the source of songs
  pawbeat::SongAudioSource::Install(&preview);
  pawbeat::SongItem* row = view->allItemList.at(2).get();
  row->OnHandlePlayAudition();
  for (int i = 0; i < 30; ++i) {
    if (preview.progress) preview.progress(0.02f * static_cast<float>(i));
    Frame();
  }
  const std::size_t loadingColours = Shot("song_list.png");
  ASSERT_TRUE(preview.done);
  preview.done(preview.id, engine::AudioClip::FromSamples(std::vector<int16_t>(2000), 1000, 2, "preview"));
  for (int i = 0; i < 5; ++i) Frame();
  const std::size_t playingColours = Shot("song_list_playing.png");
  pawbeat::SongAudioSource::Install(nullptr);

  std::printf("song list: %zu colours loading a preview, %zu playing it\n", loadingColours, playingColours);
  EXPECT_GT(loadingColours, 300u);
  EXPECT_GT(playingColours, 300u);
  for (const std::string& line : log.Errors()) {
    EXPECT_EQ(line.find("Sprite not found"), std::string::npos) << line;
  }
}

}  // namespace
