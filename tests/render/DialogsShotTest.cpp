// The settings, rating and out-of-gold dialogs over the home screen, as a player sees them: settings with the
// sound switched off, the rating view, the feedback form with one reason picked, and the out-of-gold offer.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sdk/SdkRuntime.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameCtrl.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/dialogs/LackGoldPanel.h"
#include "game/ui/screens/result/GradePanel.h"
#include "render/ScreenShotFixture.h"

namespace {

using pawbeat::PanelType;

class DialogsShotTest : public rendertest::ScreenShotTest {
 protected:
  // Goes from the panel type to its logic, its view and then the named button. A missing logic,
  // view or button gives false, as does a press the button turns down, so the caller's assertion
  // stops the test at that step.
  static bool Press(PanelType type, const std::string& name) {
    pawbeat::BaseLogic* logic = pawbeat::UIPanelManager::Instance()->GetLogic(type);
    auto* button = logic && logic->uiPanel ? logic->uiPanel->panelContainer->Get<engine::Button>(name) : nullptr;
    return button && button->Press();
  }
};

TEST_F(DialogsShotTest, SettingsRatingFeedbackAndOutOfGoldOverTheHomeScreen) {
  UseTestAdverts();
  engine::SdkRuntime::UseManualClock();
  // Starts capturing before the boot, so errors logged while the game loads also count in the
  // final check.
  engine::LogCapture log;
  ASSERT_NE(BootGame(3), nullptr);
  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  for (int i = 0; i < 3; ++i) user->UpdateTotalGameNum();
  user->UpdateGold(230);

  pawbeat::GameCtrl::Instance()->GameReady(1001, 1, {}, false);
  auto* manager = pawbeat::UIPanelManager::Instance();
  // Waits for the home screen for at most 600 frames; the assertion after the loop tells a timeout
  // from success.
  for (int i = 0; i < 600 && !manager->IsPanelShown(PanelType::GamePanel); ++i) Frame();
  ASSERT_TRUE(manager->IsPanelShown(PanelType::GamePanel));
  Frames(20);

  manager->OpenPanel(PanelType::SettingPanel);
  ASSERT_TRUE(Press(PanelType::SettingPanel, "SoundBtn"));  // sound off, vibration on
  Frames(4);
  const size_t settings = Shot("dialog_settings.png");
  manager->ClosePanel(PanelType::SettingPanel);

  manager->OpenPanel(PanelType::GradePanel);
  Frames(4);
  const size_t rating = Shot("dialog_rating.png");
  ASSERT_TRUE(Press(PanelType::GradePanel, "FourBtn"));
  auto* grade = manager->GetView<pawbeat::GradePanel>(PanelType::GradePanel);
  ASSERT_NE(grade, nullptr);
  // At least three reasons must exist before the second one, index 1, is pressed.
  ASSERT_GT(grade->itemArr.size(), 2u);
  ASSERT_TRUE(grade->itemArr[1]->seasonBtn->Press());
  Frames(4);
  const size_t feedback = Shot("dialog_feedback.png");
  manager->ClosePanel(PanelType::GradePanel);

  manager->OpenPanel(PanelType::LackGoldPanel);
  Frames(4);
  const size_t lackGold = Shot("dialog_lack_gold.png");
  // The video's reward: six coins on their way from the middle of the screen to the counter.
  auto* offer = manager->GetView<pawbeat::LackGoldPanel>(PanelType::LackGoldPanel);
  ASSERT_NE(offer, nullptr);
  // Calls the reward handler directly, so no video has to play.
  offer->OnHandleReward();
  // Stops while the coins are still in flight; the 30 frames after the picture let them land.
  Frames(36);
  EXPECT_GT(Shot("dialog_lack_gold_reward.png"), 300u);
  Frames(30);
  // The test never closes this panel itself, so it must have closed on its own once rewarded.
  EXPECT_FALSE(manager->IsPanelShown(PanelType::LackGoldPanel));
  // An exact sum on top of the 230 given at the start, so a reward that is lost or paid twice
  // fails.
  EXPECT_EQ(user->GoldNum(), 230 + pawbeat::LackGoldPanel::kRewardGold);

  std::printf("dialogs: settings %zu, rating %zu, feedback %zu, out of gold %zu colours\n", settings, rating, feedback,
              lackGold);
  // A blank or flat picture has far fewer colours. Checking after the printout keeps all four
  // counts visible when one fails.
  for (size_t colours : {settings, rating, feedback, lackGold}) EXPECT_GT(colours, 300u);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

}  // namespace
