// The song list as a player sees it: the game's scene on the packaged assets, a returning player with some songs
// played (the last one to continue, others unlocked, others still behind a video), one row loading its preview
// with the spinner, then playing it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/ui/UiRenderer.h"
#include "game/config/RandomOrder.h"
#include "game/core/AppConstant.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameLoop.h"
#include "game/core/GameReset.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/net/WebRequestManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/presentation/SongAudioSource.h"
#include "game/ui/screens/SongPanel.h"
#include "game/ui/UIPanelManager.h"
#include "render/RenderTestEnv.h"

namespace {

namespace fs = std::filesystem;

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

class SongPanelShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = rendertest::SharedWindow();
    device_ = rendertest::SharedDevice();
    ASSERT_NE(window_, nullptr) << "no window";
    previousRoot_ = engine::Resources::Root();
    data_ = fs::temp_directory_path() / ("pawbeat-song-shot-" + std::to_string(::getpid()));
    fs::remove_all(data_);
    fs::create_directories(data_);
    scene_ = std::make_unique<engine::SceneRenderer>(*device_);
    ui_ = std::make_unique<engine::UiRenderer>();
  }
  void TearDown() override {
    ui_.reset();
    scene_.reset();
    pawbeat::GameReset::ResetAll();
    engine::AudioSystem::Close();
    engine::Resources::SetRoot(previousRoot_);
    engine::PersistentFolder::Reset();
    engine::Screen::Reset();
    fs::remove_all(data_);
  }

  // One frame as the window runs it: the step, then both renderers (the portraits of the carousel are drawn by
  // a rendered frame).
  void Frame() {
    pawbeat::GameLoop::Step(1.0 / 60.0);
    scene_->RenderFrame(window_->DrawableSize());
    ui_->Render(*device_, window_->DrawableSize());
  }
  size_t Shot(const std::string& name) {
    scene_->RenderFrame(window_->DrawableSize());
    ui_->Render(*device_, window_->DrawableSize());
    EXPECT_TRUE(device_->SaveScreenshot(rendertest::OutputPath(name)));
    glm::ivec2 size;
    std::vector<uint8_t> pixels = device_->ReadBackBuffer(size);
    window_->SwapBuffers();
    return rendertest::DistinctColours(pixels.data(), static_cast<size_t>(size.x) * size.y);
  }

  engine::Window* window_ = nullptr;
  engine::RenderDevice* device_ = nullptr;
  std::unique_ptr<engine::SceneRenderer> scene_;
  std::unique_ptr<engine::UiRenderer> ui_;
  std::string previousRoot_;
  fs::path data_;
};

TEST_F(SongPanelShotTest, TheAllTabWithLockedUnlockedAndLastPlayedRowsAndAPreview) {
  pawbeat::GameReset::ResetAll();
  pawbeat::RegisterComponentTypes();
  engine::Resources::SetRoot(PAWBEAT_BUILT_ASSETS);
  engine::PersistentFolder::Override(data_.string());
  engine::Screen::SetSize(window_->DrawableSize());
  pawbeat::AppConstant::Configure(720, 1560, PAWBEAT_BUILT_ASSETS, data_.string(), PAWBEAT_BUILT_ASSETS "/");
  engine::AudioSystem::Open(engine::AudioOutput::Virtual);
  pawbeat::RandomOrder::Seed(3);
  engine::LogCapture log;
  engine::GameObject* game = engine::Templates::Instantiate("Scene/Game");
  ASSERT_NE(game, nullptr);
  game->SetName("Game");
  pawbeat::GameCommons::OnAwaken();
  pawbeat::UIPanelManager::InstallLinks();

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
