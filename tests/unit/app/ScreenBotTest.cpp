// The bot's report on the real screens: a run the pause screen quit is a quit, even though it ends on the result
// screen like a finished one, and whether or not that screen had been made before.

#include <gtest/gtest.h>

#include "app/ScreenBot.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/TrackHooks.h"
#include "unit/game/ui/ScreenTestSupport.h"

namespace pawbeat::app {
namespace {

class ScreenBotTest : public testing::ScreenTest {};

TEST_F(ScreenBotTest, ARunQuitFromThePauseScreenIsReportedAsAQuit) {
  AppOptions options;
  options.autoplay = "perfect";
  ScreenBot bot(options, *ParseAutoplay(options.autoplay));
  bot.Begin();
  SetBeatMap(kSong, testing::PlainBeats(20, 0.5f));
  Ctrl()->GameReady(kSong, 1, {}, false);
  ASSERT_TRUE(RunUntil([&] { return Ctrl()->GameState() == GameState::GameRunning; }, 5.0f));
  Steps(1.0f);
  Ctrl()->UpdateGameState(GameState::GamePause);
  Screens()->OpenPanel(PanelType::PausePanel);
  ASSERT_TRUE(Press(PanelType::PausePanel, "CloseBtn"));
  ASSERT_TRUE(RunUntil(
      [&] {
        bot.AfterFrame(kFrame);
        return bot.AtResult();
      },
      10.0f));
  const nlohmann::ordered_json report = bot.Report();
  EXPECT_EQ(report["result"], "quit");
  EXPECT_TRUE(report["quit_from_pause"].get<bool>());
  EXPECT_EQ(report["progress"]["song"], kSong);
}

TEST_F(ScreenBotTest, SlidePointsScoredInTheRunAreCountedInTheReport) {
  // The bot starts before anything made the ball controller, which installs the track's scoring hooks.
  ASSERT_FALSE(PlayerManager::HasInstance());
  AppOptions options;
  options.autoplay = "perfect";
  ScreenBot bot(options, *ParseAutoplay(options.autoplay));
  bot.Begin();
  SetBeatMap(kSong, testing::PlainBeats(20, 0.5f));
  Ctrl()->GameReady(kSong, 1, {}, false);
  ASSERT_TRUE(RunUntil([&] { return Ctrl()->GameState() == GameState::GameRunning; }, 5.0f));
  const int score = Ball()->PlayingScore;
  TrackHooks::OnHandleBallPoint(3);  // as the track scores a slide point the ball passed over
  TrackHooks::OnHandleBallPoint(3);
  EXPECT_EQ(Ball()->PlayingScore, score + 6);
  EXPECT_EQ(bot.Report()["slide_points"], 2);
}

}  // namespace
}  // namespace pawbeat::app
