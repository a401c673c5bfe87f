// --script steps: what the parser refuses, and a script tapping the loading screen's start button through the
// frame loop's input like a finger; a step that cannot be done fails the script with its line.

#include <gtest/gtest.h>

#include "app/UiScript.h"
#include "engine/platform/Input.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/progress/ProgressClock.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/UIPanelManager.h"
#include "unit/game/gameplay/RunTestSupport.h"

namespace pawbeat::app {
namespace {

// One script is parsed for its fields, then a table of faulty ones is checked against exact
// messages, and a second valid script covers the steps whose arguments have rules of their own.
TEST(UiScriptParse, StepsAndWhatIsRefused) {
  std::string error;
  auto steps = ParseUiScript(
      "# a start\nwait 3.5\n\ntap LoadingPanel/StartBtn  # go\nexpect-open PausePanel\n"
      "screenshot /tmp/x.png\nquit\n",
      "s", error);
  ASSERT_TRUE(steps) << error;
  // Comment lines and blank lines make no step, so seven lines give five: wait, tap, expect-open,
  // screenshot and quit.
  ASSERT_EQ(steps->size(), 5u);
  EXPECT_EQ((*steps)[0].seconds, 3.5);
  EXPECT_EQ((*steps)[1].panel, PanelType::LoadingPanel);
  EXPECT_EQ((*steps)[1].widget, "StartBtn");
  EXPECT_EQ((*steps)[1].line, 4);
  EXPECT_EQ((*steps)[2].kind, ScriptStep::Kind::ExpectOpen);
  EXPECT_EQ((*steps)[3].file, "/tmp/x.png");

  const std::pair<const char*, const char*> refused[] = {
      {"tap LoadingPanel", "s:1: tap needs PANEL/WIDGET"},
      {"tap Nowhere/Btn", "s:1: unknown screen \"Nowhere\""},
      {"wait soon", "s:1: wait needs a number of seconds >= 0"},
      {"wait -1", "s:1: wait needs a number of seconds >= 0"},
      {"\nexpect-open None", "s:2: unknown screen \"None\""},
      {"open Nowhere", "s:1: unknown screen \"Nowhere\""},
      {"screenshot", "s:1: screenshot needs a file"},
      {"quit now", "s:1: quit takes nothing"},
      {"wait 1 2", "s:1: too many words in \"wait 1 2\""},
      {"press StartBtn",
       "s:1: unknown step \"press\" (tap, wait, open, expect-open, expect-shown, expect-hidden, "
       "expect-text, expect-children, clock, screenshot, drop, wait-imports, quit)"},
      {"drop", "s:1: drop needs a file"},
      {"wait-imports", "s:1: wait-imports needs a number of seconds > 0"},
      {"wait-imports 0", "s:1: wait-imports needs a number of seconds > 0"},
      {"expect-children SongPanel/AllContent", "s:1: expect-children needs PANEL/WIDGET and a count >= 0"},
      {"expect-children SongPanel/AllContent many", "s:1: expect-children needs PANEL/WIDGET and a count >= 0"},
      {"expect-shown GamePanel", "s:1: expect-shown needs PANEL/WIDGET"},
      {"expect-hidden GamePanel/A B", "s:1: too many words in \"expect-hidden GamePanel/A B\""},
      {"clock 2026-02-30T10:00:00", "s:1: clock needs a local time YYYY-MM-DDTHH:MM:SS"},
      {"clock 2026-12-24T24:00:00", "s:1: clock needs a local time YYYY-MM-DDTHH:MM:SS"},
      {"clock 2026-12-24", "s:1: clock needs a local time YYYY-MM-DDTHH:MM:SS"},
  };
  auto checks = ParseUiScript(
      "expect-text SongPanel/GoldNum  Score 1 200 \nclock 2026-12-24T23:59:58\nopen StorePanel\n"
      "drop /music/a song.mp3\nwait-imports 30\n",
      "s", error);
  ASSERT_TRUE(checks) << error;
  EXPECT_EQ((*checks)[0].kind, ScriptStep::Kind::ExpectText);
  EXPECT_EQ((*checks)[0].widget, "GoldNum");
  // The expected text is the rest of the line after the widget: spaces at both ends are trimmed
  // and those inside stay.
  EXPECT_EQ((*checks)[0].text, "Score 1 200");
  EXPECT_EQ((*checks)[1].clock.day, 24);
  EXPECT_EQ((*checks)[1].clock.second, 58);
  EXPECT_EQ((*checks)[2].kind, ScriptStep::Kind::Open);
  EXPECT_EQ((*checks)[2].panel, PanelType::StorePanel);
  EXPECT_EQ((*checks)[3].kind, ScriptStep::Kind::Drop);
  // A path for drop may contain spaces, so it is not split into words.
  EXPECT_EQ((*checks)[3].file, "/music/a song.mp3");
  EXPECT_EQ((*checks)[4].kind, ScriptStep::Kind::WaitImports);
  EXPECT_EQ((*checks)[4].seconds, 30.0);

  for (const auto& [text, expected] : refused) {
    EXPECT_FALSE(ParseUiScript(text, "s", error)) << text;
    // `error` is shared by all the cases, so the exact comparison also shows that each refusal
    // replaces the message before it.
    EXPECT_EQ(error, expected);
  }
}

class UiScriptRunTest : public testing::RunTest {
 protected:
  // Frames of the loop with the script's finger until it is done or `seconds` passed.
  void Play(UiScript& script, float seconds) {
    // Time here is counted in frames of kFrame and not slept, so `seconds` is game time. Callers
    // must ask Done() to tell a finished script from one that ran out of time.
    for (float t = 0.0f; t < seconds && !script.Done(); t += kFrame) {
      // The order matters: the frame's input is begun, the script adds its finger to it, and the
      // game step then reads that same input. AfterRender closes the frame.
      input.BeginFrame();
      script.BeforeFrame(input, kFrame);
      GameLoop::Step(kFrame, input);
      script.AfterRender({});
    }
  }
  // Kept in the fixture and not in Play, so that a finger put down in one frame is still known in
  // the next.
  engine::Input input;
};

TEST_F(UiScriptRunTest, AScriptTapsTheStartButtonOfARealScreen) {
  // The beat map is in place before the tap, which has to bring the game to GameReady.
  SetBeatMap(UserDataCtrl::Instance()->LastSongID(), testing::PlainBeats(12, 0.5f));
  autoStart = false;
  UIPanelManager::Instance()->OpenPanel(PanelType::LoadingPanel);
  MessageManager::BroadMessage(MessageNames::OnHandleOpenLoadingPanle);
  std::string error;
  // The parse result is dereferenced at once, so the text must be one the parser accepts. The 3.2
  // second wait leaves 1.8 of the 5 seconds played below for the remaining steps.
  UiScript script(*ParseUiScript("wait 3.2\nexpect-open LoadingPanel\ntap LoadingPanel/StartBtn\nquit\n", "s", error),
                  "s");
  Play(script, 5.0f);
  // Checked before Failed(), because a script that ran out of time has not failed either.
  ASSERT_TRUE(script.Done());
  EXPECT_FALSE(script.Failed()) << script.Summary().dump();
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameReady);
  EXPECT_TRUE(Opened(PanelType::GamePanel));
}

TEST_F(UiScriptRunTest, AStepThatCannotBeDoneFailsTheScriptWithItsLine) {
  // The panel is opened once for all the cases. The opening message that the tap test broadcasts
  // is not sent here, and the cases rely on the start button still being hidden and the progress
  // text still reading 0%.
  UIPanelManager::Instance()->OpenPanel(PanelType::LoadingPanel);
  std::string error;
  // A missing widget fails expect-hidden too, so a misspelt name can't pass as hidden. The first
  // case fails on its second line, after the wait, which shows that the message carries the line
  // of the failing step and not of the script's start.
  const std::pair<const char*, const char*> cases[] = {
      {"wait 0.1\ntap PausePanel/ContinueBtn\nquit", "s:2: cannot tap PausePanel/ContinueBtn: the screen is not shown"},
      {"tap LoadingPanel/StartBtn", "s:1: cannot tap LoadingPanel/StartBtn: the widget is hidden"},
      {"tap LoadingPanel/Nothing", "s:1: cannot tap LoadingPanel/Nothing: no such widget"},
      {"expect-open TipPanel", "s:1: expected TipPanel to be open"},
      {"expect-shown LoadingPanel/StartBtn", "s:1: expected shown: LoadingPanel/StartBtn: the widget is hidden"},
      {"expect-hidden LoadingPanel/Progress", "s:1: expected LoadingPanel/Progress to be hidden"},
      {"expect-hidden LoadingPanel/Nothing", "s:1: expected hidden: LoadingPanel/Nothing: no such widget"},
      {"expect-text LoadingPanel/ProgressText 50%",
       "s:1: expected LoadingPanel/ProgressText to read \"50%\", it "
       "reads \"Loading...0%\""},
      {"expect-children LoadingPanel/ProgressText 5",
       "s:1: expected LoadingPanel/ProgressText to have 5 shown children, it has 0"},
  };
  for (const auto& [text, failure] : cases) {
    // A new script for each case, so no failure carries over to the next.
    UiScript script(*ParseUiScript(text, "s", error), "s");
    Play(script, 1.0f);
    EXPECT_TRUE(script.Failed()) << text;
    EXPECT_EQ(script.Summary()["failure"], failure);
    // The summary lists the screens open at the failure. It must stay at this one in every case,
    // so a refused tap on PausePanel may not open that screen.
    EXPECT_EQ(script.Summary()["open_panels"], nlohmann::ordered_json::array({"LoadingPanel"}));
  }
}

// The checks pass on what is on screen, and the script's calendar runs on with the game's time past midnight.
TEST_F(UiScriptRunTest, ChecksReadTheScreenAndTheCalendarMovesWithTheGame) {
  UIPanelManager::Instance()->OpenPanel(PanelType::LoadingPanel);
  std::string error;
  // The expect-hidden on PausePanel passes because that whole screen is not shown, while a tap on
  // the same widget fails for that reason. The clock step starts two seconds before midnight and
  // the wait is three.
  UiScript script(*ParseUiScript("expect-shown LoadingPanel/Progress\nexpect-hidden LoadingPanel/StartBtn\n"
                                 "expect-hidden PausePanel/ContinueBtn\nexpect-text LoadingPanel/ProgressText "
                                 "Loading...0%\nclock 2026-12-24T23:59:58\nwait 3\nquit\n",
                                 "s", error),
                  "s");
  Play(script, 5.0f);
  EXPECT_FALSE(script.Failed()) << script.Summary().dump();
  const LocalDateTime now = ProgressClock::NowLocal();
  EXPECT_EQ(now.Day(), 25);
  // Zero only when both the hour and the minute are 0.
  EXPECT_EQ(now.Hour() * 60 + now.Minute(), 0);
  // 23:59:58 plus 3 seconds is 00:00:01, and the limit of 2 leaves room for the extra frames
  // around the wait.
  EXPECT_LE(now.Second(), 2);
  // The clock is static and outlives this test, so it is put back for the tests that follow.
  ProgressClock::Reset();
}

}  // namespace
}  // namespace pawbeat::app
