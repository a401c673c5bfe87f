// The revive screen on a real run that has just missed a tile: the countdown and its automatic give-up, the free
// revive of a first-time player, the revive by rewarded video, a daily run's cat food, and the countdown held
// while the window is in the background.

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/screens/run/DiedPanel.h"
#include "game/ui/screens/run/GamePanel.h"
#include "unit/game/ui/ScreenTestSupport.h"

namespace pawbeat::testing {
namespace {

class DiedPanelTest : public ScreenTest {
 protected:
  // A run whose fifth tile lies off the ball's line: the ball falls there and the revive screen opens.
  DiedPanel* Die(bool newPlayer = false) {
    if (!newPlayer && UserDataCtrl::Instance()->IsNewPlayer()) UserDataCtrl::Instance()->UpdateNewPlayer();
    SetBeatMap(kSong, PlainBeats(12, 0.5f, {{4, 1.5f}}));
    MessageManager::AddListener(MessageNames::OnHandleHit, MessageManager::CallBack<int>::FromCallable([](int) {}));
    Ctrl()->GameReady(kSong, 1, {}, false);
    Ball()->FlyCount = 0;  // no extra lives, not even a first-time player's
    EXPECT_TRUE(RunUntil([&] { return Screens()->IsPanelShown(PanelType::DiedPanel); }, 8.0f))
        << "state " << static_cast<int>(Ctrl()->GameState()) << ", screens opened " << opened.size();
    return ViewOf<DiedPanel>(PanelType::DiedPanel);
  }
  bool Shown() const { return Screens()->IsPanelShown(PanelType::DiedPanel); }
};

TEST_F(DiedPanelTest, WaitingOutTheCountdownGivesUpOnceRecordsTheResultAndEndsTheRun) {
  StartAds();
  DiedPanel* view = Die();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(DiedPanel::DieState);
  EXPECT_TRUE(Active(PanelType::DiedPanel, "Circle"));
  EXPECT_TRUE(Active(PanelType::DiedPanel, "ReviveBtn"));
  EXPECT_FALSE(Active(PanelType::DiedPanel, "FreeReviveBtn"));
  EXPECT_FALSE(Active(PanelType::DiedPanel, "NoBtn"));
  EXPECT_EQ(TextOf(PanelType::DiedPanel, "TipText"), "Save Me Please...");
  Steps(1.0f);
  EXPECT_EQ(TextOf(PanelType::DiedPanel, "Time"), "4");
  EXPECT_FALSE(Active(PanelType::DiedPanel, "NoBtn"));
  Steps(1.1f);
  EXPECT_EQ(TextOf(PanelType::DiedPanel, "Time"), "3");
  EXPECT_TRUE(Active(PanelType::DiedPanel, "NoBtn"));
  Steps(0.5f);
  EXPECT_EQ(TextOf(PanelType::DiedPanel, "TipText"), "Nooooooo...");
  EXPECT_NEAR(view->fillImage->FillAmount(), (5.0f - 2.6f) / 5.0f, 0.02f);
  EXPECT_TRUE(Shown());

  Steps(2.5f);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(DiedPanel::DieState);
  EXPECT_TRUE(Opened(PanelType::CelebratePanel));
  EXPECT_EQ(Tracked("give_up").size(), 1u);
  EXPECT_EQ(Tracked("give_up")[0]["giveup_type"], "revive");
  EXPECT_EQ(UserDataCtrl::Instance()->GetSongScore(kSong), Ball()->PlayingScore);
  Steps(6.0f);
  EXPECT_EQ(Tracked("give_up").size(), 1u);
  EXPECT_EQ(Tracked("enter_revive").size(), 1u);

  // On from the result screen: the run is reported with the time it ended, not the stopped music's 0.
  const double fellAt = std::stod(Tracked("give_up")[0]["finish_time"].get<std::string>());
  ASSERT_GT(fellAt, 1.0);
  ASSERT_TRUE(Press(PanelType::CelebratePanel, "NoBtn"));
  auto end = Tracked("level_end");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(end[0]["finish_times"].get<double>(), fellAt, 0.05);
}

// The window in the background (focus lost) holds the countdown: the player cannot see the ring run out.
TEST_F(DiedPanelTest, AWindowInTheBackgroundHoldsTheCountdownUntilItIsBack) {
  StartAds();
  DiedPanel* view = Die();
  ASSERT_NE(view, nullptr);
  Steps(1.0f);
  EXPECT_EQ(TextOf(PanelType::DiedPanel, "Time"), "4");
  view->HoldForFocus(true);
  Steps(10.0f);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(TextOf(PanelType::DiedPanel, "Time"), "4");
  view->HoldForFocus(false);
  Steps(1.1f);
  EXPECT_EQ(TextOf(PanelType::DiedPanel, "Time"), "3");
  Steps(4.0f);
  EXPECT_FALSE(Shown());  // and runs out as before
}

TEST_F(DiedPanelTest, ANewPlayerGetsOnlyTheFreeReviveAndNoAutomaticGiveUp) {
  DiedPanel* view = Die(true);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(Active(PanelType::DiedPanel, "Circle"));
  EXPECT_FALSE(Active(PanelType::DiedPanel, "ReviveBtn"));
  EXPECT_TRUE(Active(PanelType::DiedPanel, "FreeReviveBtn"));
  Steps(6.0f);
  EXPECT_TRUE(Shown());
  EXPECT_FALSE(Active(PanelType::DiedPanel, "NoBtn"));
  EXPECT_EQ(TextOf(PanelType::DiedPanel, "TipText"), "Nooooooo...");
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameDie);

  ASSERT_TRUE(Press(PanelType::DiedPanel, "FreeReviveBtn"));
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Ball()->ReviveCount, 1);
  EXPECT_EQ(OpenCount(PanelType::GamePanel), 2);  // the in-game screen again, waiting for a touch
}

TEST_F(DiedPanelTest, ARewardedVideoRevivesAndTheCountdownWaitsWhileItPlays) {
  StartAds();
  DiedPanel* view = Die();
  ASSERT_NE(view, nullptr);
  Steps(1.0f);
  ASSERT_TRUE(Press(PanelType::DiedPanel, "ReviveBtn"));
  // The five-second video outlasts the four seconds left on the ring.
  Steps(4.5f);
  EXPECT_TRUE(Shown());
  Steps(1.0f);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Ball()->ReviveCount, 1);
  EXPECT_EQ(GamePanel::EnterType, "revive");
  EXPECT_EQ(Tracked("revive_success").size(), 1u);
  EXPECT_TRUE(Tracked("give_up").empty());
  EXPECT_EQ(Tracked("ad_reward_given").at(0)["type"], "revive");
}

TEST_F(DiedPanelTest, AVideoClosedWithoutRewardLetsTheCountdownRunOutIntoAGiveUp) {
  auto overlay = std::make_shared<engine::ManualAdOverlay>();
  StartAds(overlay);
  Die();
  Steps(1.0f);
  ASSERT_TRUE(Press(PanelType::DiedPanel, "ReviveBtn"));
  Steps(2.0f);
  ASSERT_TRUE(engine::AdMediation::Instance().CloseOverlay(engine::AdFormat::Rewarded));
  Steps(2.5f);
  EXPECT_TRUE(Shown());
  Steps(2.0f);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Ball()->ReviveCount, 0);
  EXPECT_EQ(Tracked("give_up").size(), 1u);
}

TEST_F(DiedPanelTest, ADailyRunLosesOneCatFoodASecondAndItsGiveUpCountsTheRunWithoutASongRecord) {
  PanelLinks::DailyState = true;
  DiedPanel* view = Die();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(TextOf(PanelType::DiedPanel, "TipText"), "Don't Leave!");
  const auto shownCakes = [&] {
    int shown = 0;
    for (int i = 0; i < view->cakeTrans->ChildCount(); ++i)
      shown += view->cakeTrans->GetChild(i)->GetGameObject()->ActiveSelf();
    return shown;
  };
  EXPECT_TRUE(view->cakeTrans->GetGameObject()->ActiveSelf());
  EXPECT_EQ(shownCakes(), 5);
  Steps(1.05f);
  EXPECT_EQ(shownCakes(), 4);
  Steps(1.0f);
  EXPECT_EQ(shownCakes(), 3);
  const int games = UserDataCtrl::Instance()->TotalGameNum();
  const int best = UserDataCtrl::Instance()->GetSongScore(kSong);
  ASSERT_GT(Ball()->PlayingScore, best);
  ASSERT_TRUE(Press(PanelType::DiedPanel, "NoBtn"));
  // Once here and once more by the run's end.
  EXPECT_EQ(UserDataCtrl::Instance()->TotalGameNum(), games + 2);
  EXPECT_EQ(UserDataCtrl::Instance()->GetSongScore(kSong), best);
}

}  // namespace
}  // namespace pawbeat::testing
