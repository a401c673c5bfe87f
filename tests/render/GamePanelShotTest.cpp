// The home screen and the run's heads-up display as a player sees them: the game's scene on the packaged assets,
// a shipped song made ready, the screen opened by the run, a picture before the touch and one a little into the
// run with hit feedback, a star and an extra life showing.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/run/GamePanel.h"
#include "render/ScreenShotFixture.h"

namespace {

using pawbeat::GameState;

using GamePanelShotTest = rendertest::ScreenShotTest;

TEST_F(GamePanelShotTest, HomeBeforeTheRunAndTheHeadsUpDisplayDuringIt) {
  engine::LogCapture log;
  ASSERT_NE(BootGame(3), nullptr);

  // A returning player with some progress, so every part of the screen is in play.
  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  for (int i = 0; i < 3; ++i) user->UpdateTotalGameNum();
  for (int i = 0; i < 7; ++i) user->UpdateLevelID();
  user->UpdateGold(1250);

  pawbeat::GameCtrl::Instance()->GameReady(1001, 1, {}, false);
  auto* manager = pawbeat::UIPanelManager::Instance();
  for (int i = 0; i < 600 && !manager->IsPanelShown(pawbeat::PanelType::GamePanel); ++i) Frame();
  ASSERT_TRUE(manager->IsPanelShown(pawbeat::PanelType::GamePanel));
  for (int i = 0; i < 30; ++i) Frame();  // the portraits draw with a frame, the hand sweeps
  const std::size_t homeColours = Shot("home_prerun.png");

  auto* view = dynamic_cast<pawbeat::GamePanel*>(manager->GetLogic(pawbeat::PanelType::GamePanel)->uiPanel.get());
  ASSERT_NE(view, nullptr);
  view->OnHandleStart();
  pawbeat::PlayerManager* ball = pawbeat::PlayerManager::Instance();
  ball->FlyCount = 1;
  view->SetFlyCount();
  for (int i = 0; i < 50; ++i) Frame();
  // A short song from here on: the run passes its first star within the next frames, as a longer run would.
  ball->curMP3Length = ball->PlayingTime / 0.33f;
  for (int i = 0; i < 45; ++i) Frame();
  pawbeat::MessageManager::BroadMessage(pawbeat::MessageNames::OnHandleHit, 12);
  for (int i = 0; i < 4; ++i) Frame();
  const std::size_t runColours = Shot("home_run.png");

  std::printf("home: %zu colours before the run, %zu during it\n", homeColours, runColours);
  EXPECT_GT(homeColours, 300u);
  EXPECT_GT(runColours, 300u);
  for (const std::string& line : log.Errors()) {
    EXPECT_EQ(line.find("Sprite not found"), std::string::npos) << line;
  }
}

}  // namespace
