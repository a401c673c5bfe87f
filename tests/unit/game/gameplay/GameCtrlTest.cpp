/*
 * Tests the run's state machine: which states do something on entry, which let the ball move and
 * how a run is prepared or refused. Tests change state in two ways: UpdateGameState applies the
 * rules and operations of a state, while writing curState directly sets up a situation without
 * them. Results are read from the ball, the current state and the panels opened.
 */
#include <gtest/gtest.h>

#include "game/progress/UserDataCtrl.h"
#include "unit/game/gameplay/RunTestSupport.h"

namespace pawbeat::testing {
namespace {

class GameCtrlTest : public RunTest {};

// These states have no effect beyond being stored: no panel opens and the ball's block index stays
// at 0.
TEST_F(GameCtrlTest, StatesWithoutAnOperationAreOnlyRecorded) {
  for (GameState state : {GameState::GameStart, GameState::GameReady, GameState::GameEndless, GameState::None}) {
    Ctrl()->UpdateGameState(state);
    EXPECT_EQ(Ctrl()->GameState(), state);
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(Ball()->blockCheckIndex, 0);
}

TEST_F(GameCtrlTest, TheBallMovesEachFrameOnlyWhileRunningResumedOrInTheDiamondRun) {
  SetBeatMap(kSong, PlainBeats(10, 0.5f));
  autoStart = false;
  Ctrl()->GameReady(kSong, 1, {}, false);
  const struct {
    GameState state;
    bool moves;
  } cases[] = {
      {GameState::None, false},        {GameState::GameReady, false}, {GameState::GameRunning, true},
      {GameState::GameEnd, false},     {GameState::GamePause, false}, {GameState::GameDie, false},
      {GameState::GameRevive, false},  {GameState::GameResume, true}, {GameState::GameDiamond, true},
      {GameState::GameRestart, false},
  };
  for (const auto& c : cases) {
    // Written directly, so that no entry operation or refusal interferes and the state alone
    // decides whether the ball moves.
    Ctrl()->curState = c.state;
    // A marker value: a ball that moves overwrites it during the step, so any other value
    // afterwards means movement.
    Ball()->PlayingTime = -1.0f;
    GameLoop::Step(kFrame);
    EXPECT_EQ(Ball()->PlayingTime != -1.0f, c.moves) << static_cast<int>(c.state);
  }
}

// Song -1 stands for the last song played, so the beat map is set up under that id before
// GameReady looks for it.
TEST_F(GameCtrlTest, SongMinusOnePreparesTheLastSongPlayed) {
  SetBeatMap(UserDataCtrl::Instance()->LastSongID(), PlainBeats(10, 0.5f));
  Ctrl()->GameReady(-1, 1, {}, false);
  EXPECT_EQ(Ball()->ToPalyMp3ID, UserDataCtrl::Instance()->LastSongID());
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameReady);
  EXPECT_TRUE(Opened(PanelType::GamePanel));
}

// A pause is refused while dying or in the diamond run: the state stays as it was and the pause
// panel does not open. From GameRunning the same call does both.
TEST_F(GameCtrlTest, PauseOnlyPausesAHoppingBall) {
  for (GameState state : {GameState::GameDie, GameState::GameDiamond}) {
    Ctrl()->curState = state;
    Ctrl()->UpdateGameState(GameState::GamePause);
    EXPECT_EQ(Ctrl()->GameState(), state);
  }
  EXPECT_FALSE(Opened(PanelType::PausePanel));
  Ctrl()->curState = GameState::GameRunning;
  Ctrl()->UpdateGameState(GameState::GamePause);
  EXPECT_EQ(Ctrl()->GameState(), GameState::GamePause);
  EXPECT_TRUE(Opened(PanelType::PausePanel));
}

// The load succeeds but the track does not, and the caller sees the same outcome as for a failed
// load: the callback runs once, the state is None and no game panel opens.
TEST_F(GameCtrlTest, ATrackThatCannotBeBuiltFailsLikeAFailedLoad) {
  SetBeatMap(kSong, {Row(1, 0, "c1"), Row(2, 1, "d1")});  // a long tile that never closes
  int failed = 0;
  Ctrl()->GameReady(kSong, 1, AudioLoadFail::FromCallable([&] { ++failed; }), false);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(Ctrl()->GameState(), GameState::None);
  EXPECT_FALSE(Opened(PanelType::GamePanel));
}

}  // namespace
}  // namespace pawbeat::testing
