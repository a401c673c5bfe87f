// The sign-in calendar and the reward ball screen as a player sees them: the game's scene on the packaged assets,
// the home screen of a shipped song behind, the calendar on its fourth day (three days taken, today's cell
// selected with its red dot, the claim and double buttons), then the reward ball at 60 and at 100 percent, and
// the give-up tip.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "game/gameplay/GameCtrl.h"
#include "game/progress/ProgressClock.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/dialogs/RewardPanel.h"
#include "render/ScreenShotFixture.h"

namespace {

using pawbeat::PanelType;

using SignRewardShotTest = rendertest::ScreenShotTest;

TEST_F(SignRewardShotTest, TheCalendarOnItsFourthDayAndTheRewardBallAtSixtyAndAHundredPercent) {
  UseTestAdverts();
  engine::LogCapture log;
  ASSERT_NE(BootGame(3), nullptr);

  // A returning player who signed in on three earlier days.
  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  for (int i = 0; i < 3; ++i) user->UpdateTotalGameNum();
  user->UpdateGold(640);
  for (int day = 1; day <= 3; ++day) {
    pawbeat::ProgressClock::SetNowLocal(2026, 5, day, 9, 0);
    user->UpdateSignTime();
  }
  pawbeat::ProgressClock::SetNowLocal(2026, 5, 4, 9, 0);

  pawbeat::GameCtrl::Instance()->GameReady(1001, 1, {}, false);
  auto* manager = pawbeat::UIPanelManager::Instance();
  for (int i = 0; i < 600 && !manager->IsPanelShown(PanelType::GamePanel); ++i) Frame();
  ASSERT_TRUE(manager->IsPanelShown(PanelType::GamePanel));
  Frames(10);
  manager->OpenPanel(PanelType::SignPanel);
  Frames(20);
  const size_t signColours = Shot("sign_calendar.png");
  manager->ClosePanel(PanelType::SignPanel);

  // Three result screens toward ball 5: 60 percent.
  for (int i = 0; i < 3; ++i) user->UpdateLockPlayer(5);
  manager->OpenPanel(PanelType::RewardPanel);
  Frames(40);
  const size_t reward60 = Shot("reward_ball_60.png");
  manager->ClosePanel(PanelType::RewardPanel);
  for (int i = 0; i < 2; ++i) user->UpdateLockPlayer(5);
  manager->OpenPanel(PanelType::RewardPanel);
  Frames(40);
  const size_t reward100 = Shot("reward_ball_100.png");
  // "No thanks" asks once more: the tip over the sad cat and the give-up button.
  auto* reward = manager->GetView<pawbeat::RewardPanel>(PanelType::RewardPanel);
  ASSERT_NE(reward, nullptr);
  reward->OnHandleNoBtn();
  Frames(30);
  EXPECT_GT(Shot("reward_ball_tip.png"), 1000u);

  std::printf("sign-in calendar: %zu colours, reward ball: %zu at 60%%, %zu at 100%%\n", signColours, reward60,
              reward100);
  EXPECT_GT(signColours, 1000u);
  EXPECT_GT(reward60, 1000u);
  EXPECT_GT(reward100, 1000u);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

}  // namespace
