// Whole runs through the frame loop on small beat maps; the ball is steered only where a test says so.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/TrackHooks.h"
#include "game/progress/UserDataCtrl.h"
#include "unit/game/gameplay/RunTestSupport.h"

namespace pawbeat::testing {
namespace {

// Checks where the ball lands, what it scores and how misses, extra lives, pauses and daily passes
// change a run. Start hands over the beat map, wraps the hit hook and adds its listeners before it
// makes the game ready, so the vectors record from the first landing on. The tests then step
// frames until a condition holds and place the ball between two frames where they need a rescue or
// a fall. A test that plays a second run has to clear the records it reads again, since they pile
// up over the whole test.
class PlayerManagerRunTest : public RunTest {
 protected:
  void Start(std::vector<SongConfig> rows, int flyCount = 0, bool endless = false) {
    SetBeatMap(kSong, std::move(rows));
    // Set before GameReady, so the run starts with these extra lives in hand.
    Ball()->FlyCount = flyCount;
    // Every landing: how far the song position was from the tile's beat.
    auto score = TrackHooks::OnHandleHit;
    // The handler found here is kept by value and called last, so scoring still works. The index
    // is read before that call, while it still names the tile being landed on. A second Start in
    // one test wraps whatever handler is installed by then.
    TrackHooks::OnHandleHit = [this, score](int points) {
      const int index = Ball()->blockCheckIndex;
      landingErrors.push_back(std::fabs(TrackHooks::CurrentSongTime() - BlockManager::Instance()->GetBlockTime(index)));
      hits.push_back(points);
      score(points);
    };
    // The in-game screen's part: it hears every landing.
    MessageManager::AddListener(MessageNames::OnHandleHit, MessageManager::CallBack<int>::FromCallable([](int) {}));
    // Each miss sends one number here, so the vector's length counts the misses and its values
    // tell how many lives were left.
    MessageManager::AddListener(MessageNames::OnHandleFlyCount,
                                MessageManager::CallBack<int>::FromCallable([this](int n) { flyCounts.push_back(n); }));
    Ctrl()->GameReady(kSong, 1, {}, endless);
  }
  // Writes only the local x and keeps y and z, so a hop in progress goes on undisturbed. No input
  // is involved, so the ball stays in the given column until something else moves it.
  void SetBallX(float x) {
    engine::Transform* ball = Ball()->player->playerTrans;
    ball->SetLocalPosition({x, ball->LocalPosition().y, ball->LocalPosition().z});
  }

  std::vector<float> landingErrors;
  std::vector<int> hits;
  std::vector<int> flyCounts;
};

TEST_F(PlayerManagerRunTest, APerfectRunLandsOnEveryBeatScoresThreePerTileAndEndsWithTheDiamondRun) {
  Start(PlainBeats(12, 0.5f));
  // The balance is compared as a difference, so the test does not depend on what a new player
  // starts with.
  const int goldBefore = UserDataCtrl::Instance()->GoldNum();
  // The first hop has t = 0: the frame after the start lands tile 0.
  Frame();
  Frame();
  ASSERT_EQ(Ctrl()->GameState(), GameState::GameRunning);
  EXPECT_EQ(hits.size(), 1u);
  EXPECT_EQ(Ball()->blockCheckIndex, 1);

  // The last beat is at 11 * 0.5 = 5.5 s; the 15 s only keep a run that hangs from looping
  // forever.
  ASSERT_TRUE(RunUntil([&] { return RunOver(); }, 15.0f));
  EXPECT_EQ(Ball()->PlayingScore, 36);
  EXPECT_EQ(Ball()->StarCount, 3);
  ASSERT_EQ(landingErrors.size(), 12u);
  // A landing is noticed on a frame, so it may come up to one frame (1/60 s, about 0.017) from the
  // beat; the 1e-4 covers float rounding.
  for (float error : landingErrors) EXPECT_LE(error, kFrame + 1e-4f);
  // 100 for the song at once; the ball on the middle column takes one diamond per row.
  EXPECT_EQ(Ball()->PlayingGoldNum, 110);
  // When the result opens, the balance has grown by the song's 100 only, while the run's own count
  // already includes the ten diamonds.
  EXPECT_EQ(UserDataCtrl::Instance()->GoldNum(), goldBefore + 100);
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameEnd);
  EXPECT_EQ(UserDataCtrl::Instance()->TotalGameNum(), 1);
  // The source assets have no built sound effects; nothing else may go wrong.
  for (const std::string& error : log.Errors()) EXPECT_EQ(error, "the shotName is not exist:diamond");
}

TEST_F(PlayerManagerRunTest, TheDiamondRunTakesEveryDiamondOfItsColumnAtAnyFrameRate) {
  // At a low frame rate one frame of the diamond run steps across a diamond's narrow window.
  for (float fps : {60.0f, 24.0f, 12.0f, 8.0f}) {
    // Names the frame rate in the message of a failed check, as all four rates share the same
    // lines.
    SCOPED_TRACE(fps);
    hits.clear();
    Start(PlainBeats(12, 0.5f));
    ASSERT_TRUE(RunUntil([&] { return RunOver(); }, 15.0f, 1.0f / fps));
    EXPECT_EQ(Ball()->PlayingGoldNum, 110);
    // RunOver looks through this list, so a result screen left over from one rate would end the
    // next run before its first frame.
    opened.clear();
  }
}

TEST_F(PlayerManagerRunTest, OneHundredPerfectTilesScore300AndASlidesPointAndEndLineSixMore) {
  // 100 tiles 0.25 apart end at 24.75 s, well inside both the 40 s limit and the 60 s of silence
  // that stand in for the song.
  Start(PlainBeats(100, 0.25f));
  ASSERT_TRUE(RunUntil([&] { return RunOver(); }, 40.0f));
  EXPECT_EQ(Ball()->PlayingScore, 300);

  std::vector<SongConfig> rows = PlainBeats(10, 0.5f);
  // A slide with one point and its end line, 3 each.
  rows.insert(rows.begin() + 5, {Row(20, 2.3f, "e1"), Row(21, 2.4f, "e3"), Row(23, 2.5f, "e2")});
  // With the three slide rows at 5 to 7, row 8 is the old tile 5 and stays at 2.5; rows 9 to 12
  // move from 3.0, 3.5, 4.0 and 4.5 to 3.5, 4.0, 4.5 and 5.0.
  for (size_t i = 9; i < rows.size(); ++i) rows[i].time += 0.5f;
  opened.clear();
  hits.clear();
  SetBeatMap(kSong + 1, rows);
  // Called directly rather than through Start, which would wrap the hit hook once more and record
  // each landing twice.
  Ctrl()->GameReady(kSong + 1, 1, {}, false);
  ASSERT_TRUE(RunUntil([&] { return RunOver(); }, 20.0f));
  // Ten plain tiles and the slide's first row are landings. The point and the end line add their 6
  // to the score without passing through the hit hook, which gives 33 + 6 = 39.
  EXPECT_EQ(hits.size(), 11u);
  EXPECT_EQ(Ball()->PlayingScore, 3 * 11 + 6);
}

TEST_F(PlayerManagerRunTest, AMissIsCaughtWhenTheBallTouchesTheTileDuringTheShortFall) {
  Start(PlainBeats(10, 0.5f, {{4, 1.5f}}));
  // The fall tween marks the time between missing the tile and dying: the index still stands at 4
  // and IsDied is still false.
  ASSERT_TRUE(RunUntil([&] { return Ball()->dieTween.IsPlaying(); }, 5.0f));
  EXPECT_EQ(Ball()->blockCheckIndex, 4);
  SetBallX(1.5f);
  Frame();
  EXPECT_FALSE(Ball()->IsDied);
  EXPECT_EQ(Ball()->blockCheckIndex, 5);
  // The tiles after number 4 are back at x = 0, so a ball left at 1.5 would miss the next one.
  SetBallX(0.0f);
  ASSERT_TRUE(RunUntil([&] { return RunOver(); }, 10.0f));
  // The late touch counts as a full landing, so all ten tiles are in the list.
  EXPECT_EQ(hits.size(), 10u);
  EXPECT_FALSE(Opened(PanelType::DiedPanel));
}

TEST_F(PlayerManagerRunTest, TheGroundTestReachesThreeTenthsPastTheTilesEdge) {
  // Tile 4 stands at x 1.5 and its collider is 1.6 wide; the ball's ground capsule (radius 0.3) touches it up to
  // 1.1 from its centre, so a ball 1.05 off lands and one 1.2 off falls.
  struct Case {
    float offset;
    bool lands;
  } cases[] = {{1.05f, true}, {1.2f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    opened.clear();
    Start(PlainBeats(10, 0.5f, {{4, 1.5f}}));
    // Index 4 means tile 3 has been landed on and the ball is in the air towards tile 4, so the
    // new x decides that landing alone.
    ASSERT_TRUE(RunUntil([&] { return Ball()->blockCheckIndex == 4; }, 5.0f));
    // The two cases put the ball at 0.45 and 0.3, on either side of the limit 1.5 - (0.8 + 0.3) =
    // 0.4.
    SetBallX(1.5f - c.offset);
    // Stops at whichever outcome comes first, so a wrong result shows in the checks below and not
    // as a timeout.
    ASSERT_TRUE(RunUntil([&] { return Ball()->blockCheckIndex == 5 || Opened(PanelType::DiedPanel); }, 3.0f));
    EXPECT_EQ(Ball()->blockCheckIndex == 5, c.lands);
    EXPECT_EQ(Opened(PanelType::DiedPanel), !c.lands);
  }
}

TEST_F(PlayerManagerRunTest, APauseHoldsTheShortFallAndTheExtraLifesInvincibility) {
  std::vector<float> ring;
  MessageManager::AddListener(MessageNames::OnHandleInvicibleProgress,
                              MessageManager::CallBack<float>::FromCallable([&](float r) { ring.push_back(r); }));
  // The fall of a miss waits while paused.
  Start(PlainBeats(10, 0.5f, {{4, 1.5f}}));
  ASSERT_TRUE(RunUntil([&] { return Ball()->dieTween.IsPlaying(); }, 5.0f));
  Ctrl()->UpdateGameState(GameState::GamePause);
  // Two seconds of paused frames, twice the time that the fall is given to finish after the
  // resume.
  for (float t = 0.0f; t < 2.0f; t += kFrame) Frame();
  EXPECT_FALSE(Ball()->IsDied);
  EXPECT_FALSE(Opened(PanelType::DiedPanel));
  Ctrl()->UpdateGameState(GameState::GameResume);
  EXPECT_TRUE(RunUntil([&] { return Opened(PanelType::DiedPanel); }, 1.0f));

  // An extra life's 3 s of invincibility wait too, and its ring empties from full.
  opened.clear();
  Start(PlainBeats(24, 0.5f, {{3, 1.5f}}), 1);
  ASSERT_TRUE(RunUntil([&] { return Ball()->invincibleState; }, 5.0f));
  // Game time runs on during a pause, so the 4 s paused below are taken off again before the
  // comparison with 3 s.
  const double since = engine::Time::GameTime();
  for (float t = 0.0f; t < 1.0f; t += kFrame) Frame();
  Ctrl()->UpdateGameState(GameState::GamePause);
  for (float t = 0.0f; t < 4.0f; t += kFrame) Frame();
  EXPECT_TRUE(Ball()->invincibleState);
  Ctrl()->UpdateGameState(GameState::GameResume);
  ASSERT_TRUE(RunUntil([&] { return !Ball()->invincibleState; }, 5.0f));
  // Three frames of slack (0.05 s) cover the frame edges at the start and end of the invincibility
  // and the rounding of the paused loop.
  EXPECT_NEAR(engine::Time::GameTime() - since - 4.0, 3.0, 3.0 * kFrame);
  // Makes sure the ring was updated along the way; with an empty list front and back would be
  // undefined.
  ASSERT_GE(ring.size(), 10u);
  EXPECT_GT(ring.front(), 0.95f);
  EXPECT_LT(ring.back(), 0.05f);
  for (size_t i = 1; i < ring.size(); ++i) EXPECT_LE(ring[i], ring[i - 1] + 1e-6f) << i;
}

TEST_F(PlayerManagerRunTest, AMissDiesAndARevivePutsTheBallBackOnTheMissedTile) {
  Start(PlainBeats(10, 0.5f, {{4, 1.5f}}));
  ASSERT_TRUE(RunUntil([&] { return Opened(PanelType::DiedPanel); }, 5.0f));
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameDie);
  EXPECT_TRUE(Ball()->IsDied);
  // The message is sent on a miss without extra lives too, and then carries 0.
  EXPECT_EQ(flyCounts, std::vector<int>{0});
  const int scoreAtDeath = Ball()->PlayingScore;
  // Nothing moves while the revive screen waits.
  const float z = Ball()->playerParentTrans->Position().z;
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(Ball()->playerParentTrans->Position().z, z);

  Ctrl()->UpdateGameState(GameState::GameRevive);
  BlockManager* track = BlockManager::Instance();
  EXPECT_FLOAT_EQ(Ball()->playerParentTrans->Position().z, track->GetBlockZValue(4));
  // The revive also moves tile 4 from 1.5 to the middle, so the ball can land on it without
  // steering.
  EXPECT_FLOAT_EQ(track->GetBlockPos(4).x, 0.0f);
  EXPECT_EQ(Ball()->ReviveCount, 1);
  ASSERT_TRUE(RunUntil([&] { return RunOver(); }, 10.0f));
  // The missed tile is played again, so tiles 4 to 9 give six landings of 3 points.
  EXPECT_EQ(Ball()->PlayingScore, scoreAtDeath + 3 * 6);
}

TEST_F(PlayerManagerRunTest, RefusingTheReviveEndsTheRun) {
  Start(PlainBeats(10, 0.5f, {{4, 1.5f}}));
  ASSERT_TRUE(RunUntil([&] { return Opened(PanelType::DiedPanel); }, 5.0f));
  Ctrl()->UpdateGameState(GameState::GameEnd);
  EXPECT_TRUE(RunOver());
  EXPECT_EQ(Ball()->blockCheckIndex, 4);
}

TEST_F(PlayerManagerRunTest, TwoExtraLivesCarryTheBallOverTwoMissesWithThreeSecondsOfInvincibility) {
  // The misses are at beats 1.5 and 7.0. The first invincibility is over by about 4.5, so the
  // second miss has to cost the second life.
  Start(PlainBeats(24, 0.5f, {{3, 1.5f}, {14, 1.5f}}), 2);
  ASSERT_TRUE(RunUntil([&] { return Ball()->invincibleState; }, 5.0f));
  const double since = engine::Time::GameTime();
  EXPECT_EQ(flyCounts, std::vector<int>{2});
  ASSERT_TRUE(RunUntil([&] { return !Ball()->invincibleState; }, 5.0f));
  EXPECT_NEAR(engine::Time::GameTime() - since, 3.0, 2.5 * kFrame);
  ASSERT_TRUE(RunUntil([&] { return RunOver(); }, 15.0f));
  // The message carries the count before the life is taken: 2 at the first miss, 1 at the second,
  // and 0 are left.
  EXPECT_EQ(flyCounts, (std::vector<int>{2, 1}));
  EXPECT_EQ(Ball()->FlyCount, 0);
  EXPECT_FALSE(Opened(PanelType::DiedPanel));
  // Tiles flown over score nothing.
  EXPECT_LT(hits.size(), 22u);
}

TEST_F(PlayerManagerRunTest, SteeringOffALongTileEndsTheRunOnce) {
  std::vector<SongConfig> rows = PlainBeats(4, 0.5f);
  // The two rows are the start and the end of one long tile, which holds the ball from 2.0 to 3.0.
  rows.push_back(Row(5, 2.0f, "d1"));
  rows.push_back(Row(6, 3.0f, "d2"));
  for (int i = 0; i < 5; ++i) rows.push_back(Row(7 + i, 3.5f + 0.5f * static_cast<float>(i), "c1"));
  Start(rows);
  ASSERT_TRUE(RunUntil(
      [&] {
        // The index stays at 4 while the ball is on the long tile. At 0.3 s past its start, 0.7 s
        // of it remain, so the ball leaves it midway and not at its end.
        return Ball()->blockCheckIndex == 4 &&
               TrackHooks::CurrentSongTime() > BlockManager::Instance()->GetBlockTime(4) + 0.3f;
      },
      5.0f));
  SetBallX(1.2f);
  Frame();
  SetBallX(1.2f);
  Frame();
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameDie);
  for (int i = 0; i < 20; ++i) Frame();
  // The frames after the death must not report it again, neither as a screen nor as a message.
  EXPECT_EQ(OpenCount(PanelType::DiedPanel), 1);
  EXPECT_EQ(flyCounts, std::vector<int>{0});
}

TEST_F(PlayerManagerRunTest, TheDailyChallengePlaysThreePassesFasterEachTime) {
  // Set before Start, so the run is a daily one from GameReady on.
  PanelLinks::DailyState = true;
  // Long enough that the tiles sent on to the next pass arrive before their beat.
  Start(PlainBeats(20, 0.4f), 0, true);
  struct Pass {
    int times;
    int index;
    float pitch;
    float tweenScale;
  };
  std::vector<Pass> passes;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Takes a sample whenever the pass number differs from the last one stored, so each pass
        // is recorded once, at the first check that sees it.
        if (passes.empty() || passes.back().times != Ball()->EndlessTimes) {
          passes.push_back({Ball()->EndlessTimes, Ball()->blockCheckIndex, GameCommons::MusicSource->Pitch(),
                            engine::TweenManager::Main().TimeScale()});
        }
        return RunOver();
      },
      40.0f));
  ASSERT_EQ(passes.size(), 3u);
  const float speeds[] = {1.0f, 1.07f, 1.14f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(passes[i].times, i + 1);
    EXPECT_NEAR(passes[i].pitch, speeds[i], 1e-5f);
    EXPECT_NEAR(passes[i].tweenScale, speeds[i], 1e-5f);
  }
  // Later passes begin with tile 0 already behind the ball, which is why they give 19 landings and
  // not 20.
  EXPECT_EQ(passes[1].index, 1);
  EXPECT_EQ(Ball()->PlayingScore, 3 * (20 + 19 + 19));
  EXPECT_TRUE(Opened(PanelType::DailyPanel));
  // Song time runs at the pitch, so one frame of the fastest pass covers 1.14 / 60 = 0.019 s of
  // the song.
  for (float error : landingErrors) EXPECT_LE(error, 1.14f * kFrame + 1e-4f);
}

// A device is heard only a while after the song starts, and the song's clock holds until then: the first hop
// of a run, and of each daily pass, must still land on its beat.
struct StartDelay {
  double seconds;
  bool daily;
};
class PlayerManagerStartDelayTest : public PlayerManagerRunTest, public ::testing::WithParamInterface<StartDelay> {};

TEST_P(PlayerManagerStartDelayTest, EveryHopLandsOnItsBeatEvenTheFirst) {
  // The delay exists only on the virtual backend, which the fixture's SetUp opened.
  auto* virtualBackend = dynamic_cast<engine::VirtualAudioBackend*>(&engine::AudioSystem::Backend());
  ASSERT_NE(virtualBackend, nullptr);
  // Set before Start, so the first song already begins with the delay.
  virtualBackend->SetStartDelay(GetParam().seconds);
  PanelLinks::DailyState = GetParam().daily;
  Start(PlainBeats(20, 0.4f), 0, GetParam().daily);
  ASSERT_TRUE(RunUntil([&] { return RunOver(); }, 40.0f));
  // A daily run lands 20 + 19 + 19 = 58 times. The count also shows that no hop was lost while the
  // clock held.
  ASSERT_EQ(landingErrors.size(), GetParam().daily ? 58u : 20u);
  const float pitch = GetParam().daily ? 1.14f : 1.0f;
  for (size_t i = 0; i < landingErrors.size(); ++i)
    EXPECT_LE(landingErrors[i], pitch * kFrame + 1e-4f) << "landing " << i;
}

// At 60 frames a second the delays last about 2, 4 and 12 frames, so the clock holds for a few
// frames or for half of a 0.4 s hop.
INSTANTIATE_TEST_SUITE_P(Delays, PlayerManagerStartDelayTest,
                         ::testing::Values(StartDelay{0.03, false}, StartDelay{0.07, false}, StartDelay{0.2, false},
                                           StartDelay{0.07, true}));

TEST_F(PlayerManagerRunTest, TheFirstRunShowsTheResultAtOnceLaterRunsAfterTheInterstitial) {
  Start(PlainBeats(10, 0.5f));
  ASSERT_TRUE(RunUntil([&] { return Ctrl()->GameState() == GameState::GameEnd; }, 10.0f));
  EXPECT_TRUE(RunOver());

  opened.clear();
  Ctrl()->GameReady(kSong, 1, {}, false);
  ASSERT_TRUE(RunUntil([&] { return Ctrl()->GameState() == GameState::GameEnd; }, 10.0f));
  // The state is already GameEnd, but the result screen is still to come, within the 2 s below.
  EXPECT_FALSE(RunOver());
  EXPECT_TRUE(RunUntil([&] { return RunOver(); }, 2.0f));
}

TEST_F(PlayerManagerRunTest, AHopEndingOutsideTheRunningStatesLandsButGoesNoFurther) {
  Start(PlainBeats(10, 0.5f));
  ASSERT_TRUE(RunUntil([&] { return Ball()->blockCheckIndex == 3; }, 5.0f));
  const size_t landed = hits.size();
  Ctrl()->curState = GameState::GameRevive;  // set directly, as a screen may
  // One second is twice the 0.5 s between tiles, long enough for the hop under way to end and for
  // another to show itself if it were started.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(hits.size(), landed + 1);
  EXPECT_EQ(Ball()->blockCheckIndex, 4);
  EXPECT_FALSE(Ball()->moveSequence.IsActive());
}

TEST_F(PlayerManagerRunTest, ChoosingTheCurrentBallShowsItAgainWithALittleHop) {
  Start(PlainBeats(10, 0.5f));
  // Kept to show that choosing the same ID leaves the same object in place.
  Player* current = Ball()->player;
  Ball()->ChangePlayer(current->PlayerID);
  EXPECT_EQ(Ball()->player, current);
  EXPECT_TRUE(current->playerObj->ActiveSelf());
  Frame();
  Frame();
  EXPECT_GT(current->playerTrans->LocalPosition().y, 0.0f);
}

TEST_F(PlayerManagerRunTest, PauseAndResumeKeepTheBallOnTheBeat) {
  Start(PlainBeats(12, 0.5f));
  ASSERT_TRUE(RunUntil([&] { return Ball()->blockCheckIndex == 5; }, 5.0f));
  // One more frame puts the pause inside the hop to tile 5 and not right at a landing.
  Frame();
  Ctrl()->UpdateGameState(GameState::GamePause);
  const float z = Ball()->playerParentTrans->Position().z;
  const double song = TrackHooks::CurrentSongTime();
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(Ball()->playerParentTrans->Position().z, z);
  // Exact equality is meant: the song clock stands still while paused, so the ball and the beat
  // resume from the same point.
  EXPECT_EQ(TrackHooks::CurrentSongTime(), song);
  Ctrl()->UpdateGameState(GameState::GameResume);
  ASSERT_TRUE(RunUntil([&] { return RunOver(); }, 10.0f));
  EXPECT_EQ(Ball()->PlayingScore, 36);
  for (float error : landingErrors) EXPECT_LE(error, kFrame + 1e-4f);
}

}  // namespace
}  // namespace pawbeat::testing
