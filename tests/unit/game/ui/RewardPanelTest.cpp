// The reward ball screen: the cover and buttons by the percentage, the progress video, the give-up tip at 100,
// taking the ball and the next target, and a screen without a reward ball.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/screens/dialogs/RewardPanel.h"
#include "unit/game/ui/ScreenTestSupport.h"

namespace pawbeat::testing {
namespace {

// Drives the real reward ball screen through its four situations: below 100 percent, refused at
// 100, claimed at 100, and no ball to offer. A test first sets the ball and its percentage in the
// user record, then opens the screen, which reads that record, and presses buttons by name. Checks
// compare the widgets, the record in memory and the saved file. Tests that press a video button
// call StartAds first, because the rewarded unit takes 6 s of the manual clock to load.
class RewardPanelTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    UserDataCtrl::Instance()->UpdateNewPlayer();
  }
  // Ball `id` as the reward ball at `progress` percent.
  static void Target(int id, int progress) {
    UserDataCtrl* user = UserDataCtrl::Instance();
    // The ball is set before its progress, since the percentage is written into the record that
    // LockPlayer() then returns. WriteData comes last so that the file holds both values.
    user->UpdateLockPlayer(id);
    user->LockPlayer()->progressValue = progress;
    user->WriteData();
  }
  RewardPanel* Open() {
    Screens()->OpenPanel(PanelType::RewardPanel);
    Steps(0.25f);  // the cover's tween
    return ViewOf<RewardPanel>(PanelType::RewardPanel);
  }
  static bool Shown() { return Screens()->IsPanelShown(PanelType::RewardPanel); }
  // The shown buttons among the screen's five.
  static std::vector<std::string> Buttons() {
    std::vector<std::string> shown;
    // The order of this list is the order of the result, so expected vectors must name the buttons
    // in the same order. Active looks at the whole hierarchy, so a button under a hidden parent is
    // left out.
    for (const char* name : {"NoBtn", "ContinueBtn", "RewardADBtn", "ADProgressBtn", "GiveUpBtn"}) {
      if (Active(PanelType::RewardPanel, name)) shown.push_back(name);
    }
    return shown;
  }
  static nlohmann::json SavedLockPlayer() {
    // Read from disk, not from memory, so a change that was never written makes the test fail.
    std::ifstream in(UserDataCtrl::Instance()->filePath);
    in.ignore(3);  // byte-order mark
    return nlohmann::json::parse(in)["lockPlayer"];
  }
};

TEST_F(RewardPanelTest, AProgressVideoRaisesEightyToAHundredAndSwitchesToTheClaim) {
  StartAds();
  Target(5, 80);
  RewardPanel* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(TextOf(PanelType::RewardPanel, "ProgressText"), "80%");
  // The cover hides the top fifth of the cat's span on the stage.
  EXPECT_NEAR(view->mask->FillAmount(), RewardPanel::kCatTop + 0.2f * (RewardPanel::kCatBottom - RewardPanel::kCatTop),
              1e-4f);
  EXPECT_TRUE(view->mask->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Buttons(), (std::vector<std::string>{"ContinueBtn", "ADProgressBtn"}));
  EXPECT_EQ(TextOf(PanelType::RewardPanel, "GoldNum"), std::to_string(UserDataCtrl::Instance()->GoldNum()));

  ASSERT_TRUE(Press(PanelType::RewardPanel, "ADProgressBtn"));
  // The reward arrives only as the clock moves, so these frames carry the video to its end before
  // anything is checked.
  Steps(6.0f);
  EXPECT_EQ(Tracked("ad_reward_given").at(0)["type"], "raise_reward");
  EXPECT_EQ(UserDataCtrl::Instance()->LockPlayer()->progressValue, 100);
  EXPECT_EQ(SavedLockPlayer()["progressValue"], 100);
  EXPECT_EQ(TextOf(PanelType::RewardPanel, "ProgressText"), "100%");
  EXPECT_FALSE(view->mask->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Buttons(), (std::vector<std::string>{"NoBtn", "RewardADBtn"}));
}

TEST_F(RewardPanelTest, RefusingAtAHundredAsksAgainThenLeavesTheBallWaiting) {
  Target(5, 100);
  Open();
  ASSERT_TRUE(Press(PanelType::RewardPanel, "NoBtn"));
  // The first refusal keeps the screen open and puts GiveUpBtn in place of NoBtn; only the second
  // press closes it.
  EXPECT_EQ(Buttons(), (std::vector<std::string>{"RewardADBtn", "GiveUpBtn"}));
  EXPECT_TRUE(Active(PanelType::RewardPanel, "TipTrans"));
  Player* cat = Ball()->playerDic.at(5).get();
  ASSERT_NE(cat->playerAni, nullptr);
  EXPECT_EQ(cat->playerAni->CurrentState(), "Cat_sad");
  ASSERT_TRUE(Press(PanelType::RewardPanel, "GiveUpBtn"));
  EXPECT_FALSE(Shown());

  // Opening again must start from the first question, with the tip gone and the same ball still at
  // 100.
  Open();
  EXPECT_FALSE(Active(PanelType::RewardPanel, "TipTrans"));
  EXPECT_EQ(Buttons(), (std::vector<std::string>{"NoBtn", "RewardADBtn"}));
  EXPECT_EQ(UserDataCtrl::Instance()->LockPlayer()->playerID, 5);
  EXPECT_EQ(TextOf(PanelType::RewardPanel, "ProgressText"), "100%");
}

TEST_F(RewardPanelTest, TakingTheBallSelectsItAndTheNextTargetStartsAtNothingInTheFile) {
  StartAds();
  Target(5, 100);
  Open();
  ASSERT_TRUE(Press(PanelType::RewardPanel, "RewardADBtn"));
  Steps(6.0f);
  UserDataCtrl* user = UserDataCtrl::Instance();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(user->PlayerID(), 5);
  EXPECT_TRUE(user->GainedPlayer(5));
  EXPECT_TRUE(user->GetShopState());
  EXPECT_EQ(Tracked("ad_reward_given").at(0)["type"], "claim_reward");
  ASSERT_NE(user->LockPlayer(), nullptr);
  // The next ball is read, not fixed, so the test depends only on its differing from 5.
  const int next = user->LockPlayer()->playerID;
  EXPECT_NE(next, 5);
  EXPECT_EQ(user->LockPlayer()->progressValue, 0);
  // The whole object is compared, so an extra or missing key in the file fails too.
  EXPECT_EQ(SavedLockPlayer(), (nlohmann::json{{"playerID", next}, {"progressValue", 0}}));

  Open();
  EXPECT_EQ(TextOf(PanelType::RewardPanel, "ProgressText"), "0%");
  EXPECT_EQ(Buttons(), (std::vector<std::string>{"ContinueBtn", "ADProgressBtn"}));
}

TEST_F(RewardPanelTest, WithoutARewardBallTheScreenClosesAtOnce) {
  // An id of -1 stands for no reward ball.
  Target(-1, 0);
  Open();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pawbeat::testing
