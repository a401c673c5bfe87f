// The daily challenge as a player sees it, over the home screen of a returning player: twelve cat food (the bar
// past two chests, their masks, the bubble, the bowl with two portions beside the cat), then a full bar with the
// claim button under the happy cat, and the prize of the last chest on a level whose prize is a ball.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameCtrl.h"
#include "game/progress/ProgressClock.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/UIPanelManager.h"
#include "render/ScreenShotFixture.h"

namespace {

using DailyPanelShotTest = rendertest::ScreenShotTest;

TEST_F(DailyPanelShotTest, TwelveCatFoodThenTheLastChestsBall) {
  pawbeat::ProgressClock::SetNowLocal(2026, 12, 23, 16, 42, 5);
  engine::LogCapture log;
  ASSERT_NE(BootGame(3), nullptr);

  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  for (int i = 0; i < 3; ++i) user->UpdateTotalGameNum();
  user->UpdateGold(1250);
  user->UpdateDailyTime();
  user->UpdateCakeNum(12);

  pawbeat::GameCtrl::Instance()->GameReady(1001, 1, {}, false);
  auto* manager = pawbeat::UIPanelManager::Instance();
  for (int i = 0; i < 600 && !manager->IsPanelShown(pawbeat::PanelType::GamePanel); ++i) Frame();
  ASSERT_TRUE(manager->IsPanelShown(pawbeat::PanelType::GamePanel));
  Frames(10);
  manager->OpenPanel(pawbeat::PanelType::DailyPanel);
  ASSERT_TRUE(manager->IsPanelShown(pawbeat::PanelType::DailyPanel));
  Frames(200);  // the bar fills, the coins of two chests fly and land
  const std::size_t dailyColours = Shot("daily_screen.png");
  manager->ClosePanel(pawbeat::PanelType::DailyPanel);

  // Level 3, whose last chest gives ball 14.
  for (int level = 1; level < 3; ++level) {
    user->UpdateDailyData(2, 2);
    user->UpdateDailyTime();
  }
  user->UpdateCakeNum(20);
  manager->OpenPanel(pawbeat::PanelType::DailyPanel);
  Frames(150);
  const std::size_t claimColours = Shot("daily_claim.png");
  pawbeat::PanelContainer* widgets = manager->GetLogic(pawbeat::PanelType::DailyPanel)->uiPanel->panelContainer;
  ASSERT_TRUE(widgets->Get<engine::Button>("ClaimBtn")->Press());
  Frames(40);
  const std::size_t rewardColours = Shot("daily_reward.png");

  std::printf("daily: %zu colours on the screen, %zu with the claim button, %zu on the prize\n", dailyColours,
              claimColours, rewardColours);
  EXPECT_GT(dailyColours, 300u);
  EXPECT_GT(claimColours, 300u);
  EXPECT_GT(rewardColours, 300u);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

}  // namespace
