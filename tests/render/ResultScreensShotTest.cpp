// The result and revive screens as a player sees them at the end of a run: the game's scene, the real screens
// opened through the panel manager over the display camera's cat, a few seconds of frames, a screenshot each.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/sdk/SdkRuntime.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/config/SongListManager.h"
#include "game/core/GameCommons.h"
#include "game/core/GameLoop.h"
#include "game/core/PanelLinks.h"
#include "game/gameplay/PlayerManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/result/CelebratePanel.h"
#include "render/ScreenShotFixture.h"

namespace {

using pawbeat::PanelType;

class ResultScreensShotTest : public rendertest::ScreenShotTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenShotTest::SetUp());
    UseTestAdverts();
    engine::SdkRuntime::UseManualClock();
    ASSERT_NE(BootGame(3), nullptr);
  }

  static void Frames(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) pawbeat::GameLoop::Step(1.0 / 60.0);
  }
  // The scene, then the screens over it, saved as `name` unless empty; the picture's distinct colours. The menu
  // views only dim what was drawn before them, so a few frames let an earlier picture fade out first.
  size_t Shot(const std::string& name) {
    engine::UiSystem::Layout();
    engine::SceneRenderer scene(*device_);
    engine::UiRenderer ui;
    for (int frame = 0; frame < 8; ++frame) {
      if (frame > 0) window_->SwapBuffers();
      scene.RenderFrame(window_->DrawableSize());
      ui.Render(*device_, window_->DrawableSize());
    }
    return Capture(name);
  }
};

TEST_F(ResultScreensShotTest, TheResultScreenAfterThreeStarsAndTheReviveScreensOfANormalAndADailyRun) {
  engine::LogCapture log;
  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  if (user->IsNewPlayer()) user->UpdateNewPlayer();
  pawbeat::PlayerManager* run = pawbeat::PlayerManager::Instance();
  const pawbeat::SongList& song = pawbeat::SongListManager::Instance()->ReadData.front();
  run->ToPalyMp3ID = song.id;
  run->PlayingSongName = song.name;
  run->StarCount = 3;
  run->PlayingScore = 1284;
  run->PlayingGoldNum = 36;
  pawbeat::PanelLinks::CallOpenPanel(PanelType::CelebratePanel);
  Frames(3.0f);
  auto* result = dynamic_cast<pawbeat::CelebratePanel*>(
      pawbeat::UIPanelManager::Instance()->GetLogic(PanelType::CelebratePanel)->uiPanel.get());
  ASSERT_NE(result, nullptr);
  result->curValue = 8.0f;  // caught in the middle zone
  Frames(0.02f);
  const size_t resultColours = Shot("result_screen.png");
  EXPECT_GT(resultColours, 2000u);

  // Two stars on a later song: no wheel, the longer song list, the crying cat.
  pawbeat::PanelLinks::CallClosePanel(PanelType::CelebratePanel);
  run->StarCount = 2;
  run->PlayingScore = 655;
  pawbeat::PanelLinks::CallOpenPanel(PanelType::CelebratePanel);
  Frames(2.5f);
  EXPECT_GT(Shot("result_screen_two_stars.png"), 1000u);

  pawbeat::PanelLinks::CallClosePanel(PanelType::CelebratePanel);
  pawbeat::PanelLinks::CallOpenPanel(PanelType::DiedPanel);
  Frames(2.3f);
  const size_t reviveColours = Shot("revive_screen.png");
  EXPECT_GT(reviveColours, 1000u);

  // A daily run's revive: the cat food above the plea, one gone after the first second.
  pawbeat::PanelLinks::CallClosePanel(PanelType::DiedPanel);
  pawbeat::PanelLinks::DailyState = true;
  pawbeat::PanelLinks::CallOpenPanel(PanelType::DiedPanel);
  Frames(1.3f);
  EXPECT_GT(Shot("revive_daily_screen.png"), 1000u);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  std::printf("result screen: %zu colours, revive screen: %zu colours\n", resultColours, reviveColours);
}

}  // namespace
