// The track during a run: look-ahead and glide, slide groups, item pick-ups, the road glow, the palette and the
// recycling of the daily challenge's passes.

#include <map>

#include "TrackTestSupport.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "game/core/Common.h"
#include "game/core/GameCommons.h"
#include "game/core/GameLoop.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/BlockScene.h"
#include "game/gameplay/TrackHooks.h"
#include "game/presentation/EffectManager.h"

namespace pawbeat {
namespace {

using testing::Row;

class TrackRunTest : public testing::TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    MessageManager::AddListener(MessageNames::OnHandleHit, MessageManager::CallBack<int>::FromCallable(
                                                               [this](int streak) { streaks.push_back(streak); }));
    TrackHooks::OnHandleHit = [this](int points) { hitPoints.push_back(points); };
    TrackHooks::OnHandleBallPoint = [this](int points) { ballPoints += points; };
    TrackHooks::OnHandleHitCake = [this](int cakes) { this->cakes += cakes; };
  }
  BlockManager* track() { return BlockManager::Instance(); }
  BlockBase& tile(int index) { return *track()->blocks[static_cast<std::size_t>(index)]; }

  // `count` default tiles, one a second from time 0.
  static std::vector<SongConfig> Plain(int count) {
    std::vector<SongConfig> rows;
    for (int i = 0; i < count; ++i) rows.push_back(Row(i + 1, static_cast<float>(i), "c1"));
    return rows;
  }

  std::vector<int> streaks;
  std::vector<int> hitPoints;
  int ballPoints = 0;
  int cakes = 0;
};

TEST_F(TrackRunTest, TilesWithinThreeSecondsGlideInOverOnePointTwoSecondsWithOutCircularEasing) {
  SetBeatMap(1002, Plain(8));  // speed 10: tile i at z (i + 0.2) x 10 from i = 1
  ASSERT_TRUE(track()->LoadConfigByID(1002));
  EXPECT_TRUE(tile(2).TargetState);
  EXPECT_FALSE(tile(3).TargetState);
  EXPECT_FLOAT_EQ(tile(4).Position().z, 42.0f + 250.0f);
  // Tile 3's beat at 3.2 is only 2.1 s ahead, so the same call brings that one in.
  track()->MoveBlock(1, 1.1f, false);  // tile 4's beat (4.2) is 3.1 s ahead: not yet
  EXPECT_FALSE(tile(4).TargetState);
  EXPECT_TRUE(tile(3).TargetState);
  float start = tile(3).Position().z;
  Run(0.6f, 0.01f);
  // 0.6 s is half of the 1.2 s glide. OutCirc at 0.5 is about 0.87, so of the 250 units from 282
  // to 32 some 217 are done and z is near 65. A frame of 0.01 s covers about 1.2 units there, and
  // the tolerance allows for two.
  float expected = start + (32.0f - start) * engine::EaseProgress(engine::Ease::OutCirc, 0.5f);
  EXPECT_NEAR(tile(3).Position().z, expected, 2.5f);
  Run(0.62f, 0.01f);
  EXPECT_FLOAT_EQ(tile(3).Position().z, 32.0f);
}

TEST_F(TrackRunTest, ASlideGroupIsArmedOnceAndItsPointsGlideInOneAfterAnother) {
  SetBeatMap(1002, {Row(1, 0, "c1"), Row(2, 1, "c1"), Row(3, 4, "e1"), Row(4, 4.3f, "e3", -1), Row(5, 4.6f, "e3", 0),
                    Row(6, 4.9f, "e3", 1), Row(7, 5.2f, "e2"), Row(8, 6, "c1")});
  ASSERT_TRUE(track()->LoadConfigByID(1002));
  ASSERT_EQ(tile(2).BlockType, BlockType::SlipLongBlock);
  auto& points = track()->ballItemList;
  ASSERT_EQ(points.size(), 4u);
  // Repeated calls stand for successive frames: only the first may bring the tile in and queue its
  // group, so MoveIndex must stop at 1.
  for (int frame = 0; frame < 5; ++frame) track()->MoveBlock(1, 1.5f, false);  // the slide tile's beat 2.7 s ahead
  EXPECT_EQ(track()->MoveIndex, 1);
  EXPECT_TRUE(tile(2).moveDoneCallBack != nullptr);
  // The tile's glide takes 1.2 s, which leaves the first point about 0.05 s under way and the
  // later ones still waiting.
  Run(1.25f, 0.01f);  // the glide has ended and armed the group
  // Turns an item's z into the share of its glide that is done: 0 at 250 units beyond the target,
  // 1 at the target.
  auto progress = [&](std::size_t i) { return (points[i]->targetZ + 250.0f - points[i]->ItemPos().z) / 250.0f; };
  EXPECT_GT(progress(0), 0.0f);
  EXPECT_FLOAT_EQ(progress(3), 0.0f);
  // Now about 0.15 s after arming: the first two points have started at 0 and 0.1 s, and the third
  // is due at 0.2 s.
  Run(0.1f, 0.01f);
  // Each point starts 0.1 s after the one before.
  EXPECT_GT(progress(0), progress(1));
  EXPECT_GT(progress(1), 0.0f);
  EXPECT_FLOAT_EQ(progress(2), 0.0f);
  Run(0.6f, 0.01f);
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(progress(i), 1.0f, 1e-5f);
  // Armed once: later updates heading for the slide tile or beyond arm nothing more.
  for (int index : {1, 2, 3}) track()->MoveBlock(index, 3.0f, false);
  EXPECT_EQ(track()->MoveIndex, 1);
  EXPECT_EQ(std::vector<int>(track()->ballIndexQueue.begin(), track()->ballIndexQueue.end()), (std::vector<int>{0, 4}));
}

TEST_F(TrackRunTest, SlidePointsScoreWhenTheBallPassesOverThemAndAreDroppedWhenMissed) {
  SetBeatMap(1002, {Row(1, 0, "c1"), Row(2, 0.5f, "e1"), Row(3, 1, "e3", -1), Row(4, 1.5f, "e3", 1), Row(5, 2, "e2"),
                    Row(6, 3, "c1")});
  ASSERT_TRUE(track()->LoadConfigByID(1002));
  track()->MoveBlock(1, 0.0f, false);  // in place from the start: the group arms at once
  Run(0.5f);
  track()->OnUpdate({-1.0f, 0.0f, 9.5f});  // within 1 of the first point
  EXPECT_EQ(ballPoints, 3);
  EXPECT_EQ(streaks, std::vector<int>{1});
  EXPECT_TRUE(track()->ballItemList[0]->IsChecked);
  EXPECT_EQ(track()->ballItemList[0]->ItemPos(), Common::HidePos);
  track()->OnUpdate({-1.0f, 0.0f, 15.0f});  // 2 units off the second point's x
  EXPECT_FALSE(track()->ballItemList[1]->IsChecked);
  track()->OnUpdate({-1.5f, 0.0f, 20.5f});  // more than 5 past: dropped without reward
  EXPECT_TRUE(track()->ballItemList[1]->IsChecked);
  EXPECT_EQ(ballPoints, 3);
}

TEST_F(TrackRunTest, AVibrationPointFiresOnceEvenWhenAFrameStepsOverItsNarrowWindow) {
  SetBeatMap(1002, {Row(1, 0, "c1"), Row(2, 1, "d1"), Row(3, 1.5f, "d3"), Row(4, 2, "d2"), Row(5, 3, "c1")});
  ASSERT_TRUE(track()->LoadConfigByID(1002));
  ItemBase& point = *track()->vibrateItemList[0];
  // The point stands at z 17, so its window runs from 16.95 to 17.05. This position lies before it
  // and gives the next update a place to measure its step from.
  track()->OnUpdate({0, 0, 16.9f});
  EXPECT_FALSE(point.IsChecked);
  track()->OnUpdate({0, 0, 17.1f});  // 0.1 from 16.9 to 17.1 crosses the ±0.05 window
  EXPECT_TRUE(point.IsChecked);
  EXPECT_FALSE(point.itemObj->ActiveSelf());
  EXPECT_TRUE(EffectManager::Instance()->effectDic[EffectPoolType::BlockPrefectEffect][0]->IsPlaying);
}

TEST_F(TrackRunTest, AMovingTileStandsAtItsBeatMapXOnItsBeatAtEveryPassSpeed) {
  // The daily passes play the song 7 % and 14 % faster and scale every tween by as much: the sweep must keep up.
  SetBeatMap(1002, {Row(1, 0, "c1"), Row(2, 1, "c1"), Row(3, 3.5f, "c2", 0.7f, "-1"), Row(4, 5, "c1")});
  for (float speed : {1.0f, 1.07f, 1.14f}) {
    SCOPED_TRACE(speed);
    float song = 0.0f;
    TrackHooks::SongTime = [&song] { return song; };
    ASSERT_TRUE(track()->LoadConfigByID(1002));
    engine::TweenManager::Main().SetTimeScale(speed);
    constexpr float dt = 1.0f / 60.0f;
    const float beat = tile(2).BlockTime;
    while (song + dt * speed <= beat) {
      // As a run's frame goes: the frame update sweeps, the hop's tween brings tiles in.
      GameLoop::Step(dt);
      song += dt * speed;
      track()->OnUpdate({0.0f, 0.0f, -100.0f});
      track()->MoveBlock(1, song, false);
    }
    EXPECT_NEAR(tile(2).Position().x + tile(2).moveSign * 2.0f * (beat - song), 0.7f, 0.02f);
    track()->GameEnd();
  }
  engine::TweenManager::Main().SetTimeScale(1.0f);
}

TEST_F(TrackRunTest, TheBackdropGrowsWithTheScreensDepartureFromTheReferenceAspect) {
  // The sky quad is sized for 720 x 1560; a wider or taller screen scales it by the aspect factor so no edge shows.
  float template1 = 0.0f;
  for (float aspect : {1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(aspect);
    GameCommons::AspectRatio = aspect;
    BlockScene scene(1);
    ASSERT_NE(scene.bgTrans, nullptr);
    const glm::vec3 scale = scene.bgTrans->LocalScale();
    if (aspect == 1.0f) template1 = scale.x;
    EXPECT_FLOAT_EQ(scale.x, template1 * aspect);
    EXPECT_FLOAT_EQ(scale.y, template1 * aspect);
  }
  GameCommons::AspectRatio = 1.0f;
}

TEST_F(TrackRunTest, FivePerfectLandingsLightTheRoadAndOneGoodLandingPutsItOut) {
  SetBeatMap(1002, Plain(10));
  ASSERT_TRUE(track()->LoadConfigByID(1002));
  std::vector<bool> lit;
  for (int i = 0; i < 5; ++i) {
    // Landing exactly on the tile's own position is a perfect hit. The third argument is the
    // number of the pass, the last says whether the run is a daily one.
    track()->HitBlock(i, tile(i).Position(), 1, false);
    lit.push_back(track()->curBlockScene->IsRoadLit());
  }
  EXPECT_EQ(lit, (std::vector<bool>{false, false, false, false, true}));
  // 0.61 is just beyond the 0.6 limit for a perfect landing, so the streak returns to 0 and the
  // road goes dark.
  glm::vec3 off = tile(5).Position() + glm::vec3(0.61f, 0, 0);
  track()->HitBlock(5, off, 1, false);
  EXPECT_FALSE(track()->curBlockScene->IsRoadLit());
  EXPECT_EQ(streaks, (std::vector<int>{1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(hitPoints, (std::vector<int>{3, 3, 3, 3, 3, 1}));
}

TEST_F(TrackRunTest, ColourTilesStepThePaletteThroughThreeRowsAndARebuildStartsAtTheFirst) {
  SetBeatMap(1001, {Row(1, 0, "c1"), Row(2, 1, "c3"), Row(3, 2, "c3"), Row(4, 3, "c3"), Row(5, 4, "c1")});
  ASSERT_TRUE(track()->LoadConfigByID(1001));  // scene 1: colour rows 1, 2, 3
  EXPECT_EQ(track()->ColorIndex, 1);
  std::vector<int> rows;
  for (int i = 1; i <= 3; ++i) {
    track()->HitBlock(i, tile(i).Position(), 1, false);
    rows.push_back(track()->ColorIndex);
  }
  // The build applies row 1, and each colour tile moves on by one: 2, 3, then round to 1 again.
  EXPECT_EQ(rows, (std::vector<int>{2, 3, 1}));
  // Row 1 is "#ff5fa2&#ffd1e8": both tile colours, on the one material every short tile shares.
  ASSERT_NE(BlockBase::blockMat, nullptr);
  EXPECT_EQ(tile(0).blockRender->SharedMaterial(), BlockBase::blockMat);
  EXPECT_EQ(tile(4).blockRender->SharedMaterial(), BlockBase::blockMat);
  EXPECT_NEAR(BlockBase::blockMat->GetColor("_Color").r, 1.0f, 1e-3f);
  EXPECT_NEAR(BlockBase::blockMat->GetColor("_Color2").g, 0xd1 / 255.0f, 1e-3f);
  ASSERT_TRUE(track()->LoadConfigByID(1001));
  // The two counters differ by design: the scene's names the row to apply next, the track's the
  // row in use.
  EXPECT_EQ(track()->curBlockScene->ColorIndex, 2);  // row 1 applied, row 2 next
  EXPECT_EQ(track()->ColorIndex, 1);
}

TEST_F(TrackRunTest, EveryTileButTheFirstIsRecycledExactlyOncePerPassChange) {
  constexpr int kTiles = 12;
  TrackHooks::DailyState = [] { return true; };
  SetBeatMap(1002, Plain(kTiles));
  ASSERT_TRUE(track()->LoadConfigByID(1002));
  // The z of the last tile is the length of a pass; here (11 + 0.2) x 10 = 112.
  float pass = track()->lastDisValue;
  std::vector<float> z0;
  for (int i = 0; i < kTiles; ++i) z0.push_back(tile(i).ZValue);
  // Pass 1 lands on tiles 0 .. L-1, passes 2 and 3 on tiles 1 .. L-1.
  for (int passIndex = 1; passIndex <= 3; ++passIndex) {
    // Landing on tile i recycles tile i - 5. In pass 1, landings 6 to 11 therefore send on tiles 1
    // to 6, and tile 0 is left where it is.
    for (int i = passIndex == 1 ? 0 : 1; i < kTiles; ++i) track()->HitBlock(i, tile(i).Position(), passIndex, true);
  }
  // Two pass changes so far; the last five wait for the first landings of pass 4.
  for (int i = 1; i < kTiles; ++i) {
    float moved = (tile(i).ZValue - z0[static_cast<std::size_t>(i)]) / pass;
    // Tiles 1 to 6 were sent on in each of the three passes. Tiles 7 to 11 are recycled only by
    // landings 1 to 5 of the pass that follows, so they have moved twice.
    EXPECT_NEAR(moved, i <= kTiles - 6 ? 3.0f : 2.0f, 1e-4f) << "tile " << i;
  }
  EXPECT_FLOAT_EQ(tile(0).ZValue, z0[0]);
  // Tile 0 takes no part in later passes, so the count wraps over 11 tiles: landing 1 recycles
  // tile 1 - 5 + 11 = 7, and landing 5 recycles tile 11.
  for (int i = 1; i <= 5; ++i) track()->HitBlock(i, tile(i).Position(), 4, true);
  for (int i = kTiles - 5; i < kTiles; ++i) {
    EXPECT_NEAR((tile(i).ZValue - z0[static_cast<std::size_t>(i)]) / pass, 3.0f, 1e-4f) << "tile " << i;
    EXPECT_FALSE(tile(i).TargetState);
    EXPECT_FLOAT_EQ(tile(i).Position().z, tile(i).OriginPos.z + 250.0f);
  }
}

TEST_F(TrackRunTest, TheNextPassBringsInItsFirstTilesAndReArmsItemsOncePerPass) {
  TrackHooks::DailyState = [] { return true; };
  std::vector<SongConfig> rows = Plain(10);
  // Inserted by position to keep the rows in time order. The slide tile becomes tile 2, and the
  // later default tiles move up by one, which makes 11 tiles.
  rows.insert(rows.begin() + 2, Row(30, 1.5f, "e1"));
  rows.insert(rows.begin() + 3, Row(31, 1.6f, "e3", 0.5f));
  rows.insert(rows.begin() + 4, Row(32, 1.8f, "e2"));
  SetBeatMap(1002, rows);
  ASSERT_TRUE(track()->LoadConfigByID(1002));
  int length = track()->BlockLength;
  track()->HitBlock(7, tile(7).Position(), 1, true);  // tile 2 recycled to the next pass
  EXPECT_FALSE(tile(2).TargetState);
  track()->MoveBlock(length - 3, 9.0f, true);  // 5 ahead wraps to tile 2 of the next pass
  EXPECT_TRUE(tile(2).TargetState);
  float target = track()->ballItemList[0]->targetZ;
  // An index equal to the tile count means that the ball is heading into the next pass.
  track()->GetDisTime(length, true);
  track()->MoveBlock(length, 9.9f, true);
  track()->MoveBlock(length, 9.95f, true);
  // The items have moved by one pass length, not by one for each of the calls above.
  EXPECT_FLOAT_EQ(track()->ballItemList[0]->targetZ, target + track()->lastDisValue);
  track()->HitBlock(1, tile(1).Position(), 2, true);
  // After a landing in pass 2, the same query moves the items on by a second pass length.
  track()->GetDisTime(length, true);
  EXPECT_FLOAT_EQ(track()->ballItemList[0]->targetZ, target + 2 * track()->lastDisValue);
}

TEST_F(TrackRunTest, CakesAreTakenNearTheBallAndCountedOnce) {
  TrackHooks::DailyState = [] { return true; };
  SetBeatMap(1002, Plain(9));
  ASSERT_TRUE(track()->LoadConfigByID(1002));
  ItemBase& cake = *track()->cakeItemList[0];
  // Read before the first update, so that later positions are still measured from where the cake
  // stood.
  glm::vec3 at = cake.ItemPos();
  track()->OnUpdate(at + glm::vec3(0.3f, 0, 0));
  EXPECT_FALSE(cake.IsChecked);
  // An offset of 0.3 to the side took nothing. This one is about 0.22 away and takes the cake, and
  // the next update, also close by, must not count it again.
  track()->OnUpdate(at + glm::vec3(0.2f, 0, 0.1f));
  track()->OnUpdate(at + glm::vec3(0.2f, 0, 0.15f));
  EXPECT_TRUE(cake.IsChecked);
  EXPECT_EQ(cakes, 1);
}

}  // namespace
}  // namespace pawbeat
