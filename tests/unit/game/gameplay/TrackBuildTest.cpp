// Building a track from a beat map: placement, the timing queries, items, cakes, refused maps, teardown.

#include <algorithm>
#include <map>
#include <set>

#include "TrackTestSupport.h"
#include "game/core/Common.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/TrackHooks.h"
#include "game/presentation/GamePoolManager.h"

namespace pawbeat {
namespace {

using testing::Row;

// Hands beat maps to the track, loads them, and checks the tiles and items that result, the
// answers to the timing queries, the log and the pools. A load turns rows into tiles in order,
// joining an opening and a closing row into one tile and hanging vibration points and cakes on
// tiles as children. The queries then work on tile indices. GameEnd gives the objects back for
// reuse and DestroyPools removes them, so the tests that empty the pools call them in that order.
// The log counts as a result too: a good build leaves no errors, a refused one exactly one line.
class TrackBuildTest : public testing::TrackTest {
 protected:
  BlockManager* track() { return BlockManager::Instance(); }

  // c1 at 0, d1 at 1, d3 at 1.5, d2 at 2, c1 at 3 (song 1002 runs at speed 10).
  void LoadExample() {
    SetBeatMap(1002, {Row(1, 0, "c1"), Row(2, 1, "d1"), Row(3, 1.5f, "d3"), Row(4, 2, "d2"), Row(5, 3, "c1")});
    // A failed ASSERT here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(track()->LoadConfigByID(1002));
  }

  // `count` default tiles, one a second from time 0.
  static std::vector<SongConfig> Plain(int count) {
    std::vector<SongConfig> rows;
    for (int i = 0; i < count; ++i) rows.push_back(Row(i + 1, static_cast<float>(i), "c1"));
    return rows;
  }
};

TEST_F(TrackBuildTest, TheExampleTrackHasThreeTilesAVibrationPointAndTheFourAnswers) {
  LoadExample();
  ASSERT_EQ(track()->BlockLength, 3);
  EXPECT_EQ(Common::OriginSpeed, 10.0f);
  auto& tiles = track()->blocks;
  EXPECT_EQ(tiles[0]->BlockType, BlockType::DefaultBlock);
  EXPECT_EQ(tiles[0]->BlockTime, 0.0f);
  EXPECT_FLOAT_EQ(tiles[0]->ZValue, 0.0f);
  EXPECT_EQ(tiles[1]->BlockType, BlockType::LongBlock);
  EXPECT_FLOAT_EQ(tiles[1]->OriginPos.z, 12.0f);
  EXPECT_FLOAT_EQ(tiles[1]->ZValue, 22.0f);
  EXPECT_FLOAT_EQ(tiles[2]->ZValue, 32.0f);
  // The long tile starts in place; the last one waits 250 units further on.
  EXPECT_FLOAT_EQ(tiles[1]->Position().z, 12.0f);
  EXPECT_FLOAT_EQ(tiles[2]->Position().z, 282.0f);

  ASSERT_EQ(track()->vibrateItemList.size(), 1u);
  ItemBase& point = *track()->vibrateItemList[0];
  EXPECT_EQ(point.itemTrans->Parent(), tiles[1]->BlockTrans);
  EXPECT_FLOAT_EQ(point.itemTrans->LocalPosition().z, 5.0f);
  // The point's row at 1.5 s gives (1.5 + 0.2) x 10 = 17 in the world, which is 5 along a tile
  // that starts at 12.
  EXPECT_FLOAT_EQ(point.ItemPos().z, 17.0f);

  EXPECT_FLOAT_EQ(track()->GetDisTime(0, false), 0.0f);
  EXPECT_NEAR(track()->GetDisTime(1, false), 1.2f, 1e-5f);
  EXPECT_FLOAT_EQ(track()->LastBlockTime, track()->GetDisTime(1, false));
  // The two long queries split the time at the tile's end: 1.2 s to 2.2 s is spent on the tile,
  // and the next query covers 2.2 s to the following tile's beat at 3.2 s.
  EXPECT_NEAR(track()->GetLongStartDisTime(1, false), 1.0f, 1e-5f);
  EXPECT_NEAR(track()->GetLongEndDisTime(2, false), 1.0f, 1e-5f);
  EXPECT_EQ(track()->GetDisTime(3, false), -1.0f);
  EXPECT_FLOAT_EQ(track()->TotalLength, 3.0f);
  EXPECT_FLOAT_EQ(track()->lastDisValue, 32.0f);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TrackBuildTest, LongQueriesOnShortTilesAreLoggedAndAnswerMinusOne) {
  LoadExample();
  EXPECT_EQ(track()->GetLongStartDisTime(0, false), -1.0f);
  // Tile 1 is long, yet this fails: the query takes the index of the tile being headed for and
  // looks at the one before it, here the short tile 0. GetLongEndTime looks at the given tile
  // itself.
  EXPECT_EQ(track()->GetLongEndDisTime(1, false), -1.0f);
  EXPECT_EQ(track()->GetLongEndTime(2), -1.0f);
  EXPECT_EQ(log.Errors(), std::vector<std::string>(3, "the block Index is not long block"));
  EXPECT_NEAR(track()->GetLongEndTime(1), 2.2f, 1e-5f);
}

TEST_F(TrackBuildTest, LongAndSlideTilesAreInsertedWhereTheyOpenedAndSlideItemsQueueTheirGroup) {
  SetBeatMap(1002, {Row(1, 0, "c1"), Row(2, 1, "e1", 0.5f), Row(3, 1.2f, "e3", -1), Row(4, 1.4f, "e3", 1),
                    Row(5, 1.8f, "e2"), Row(6, 3, "c2", 0.5f, "-1"), Row(7, 4, "c3"), Row(8, 5, "c5"), Row(9, 6, "c4"),
                    Row(10, 7, "x9"), Row(11, 8, "c1")});
  ASSERT_TRUE(track()->LoadConfigByID(1002));
  std::vector<BlockType> kinds;
  for (auto& tile : track()->blocks) kinds.push_back(tile->BlockType);
  // Eleven rows give seven tiles: the four slide rows make one, and the unknown type "x9" makes
  // none and does not fail the build.
  EXPECT_EQ(kinds, (std::vector<BlockType>{BlockType::DefaultBlock, BlockType::SlipLongBlock, BlockType::MoveBlock,
                                           BlockType::ColorBlock, BlockType::TurnRoundBlock, BlockType::TransferBlock,
                                           BlockType::DefaultBlock}));
  EXPECT_EQ(track()->moveList, std::vector<int>{2});
  EXPECT_EQ(track()->blocks[2]->directionSign, -1);
  BlockBase& slide = *track()->blocks[1];
  EXPECT_FALSE(slide.PointState);
  EXPECT_FLOAT_EQ(slide.ZValue, 20.0f);
  // Two "e3" rows and the closing "e2", which supplies the end line as the last item of its group.
  ASSERT_EQ(track()->ballItemList.size(), 3u);
  EXPECT_EQ(track()->ballItemList[2]->curPoolType, PoolType::PointEndLine);
  // Slide items stand at time x speed without the 0.2 s that tiles get: 1.2 x 10 = 12. Until they
  // are brought in they wait 250 further on.
  EXPECT_FLOAT_EQ(track()->ballItemList[0]->targetZ, 12.0f);
  EXPECT_FLOAT_EQ(track()->ballItemList[0]->ItemPos().z, 262.0f);
  // The queue holds group boundaries as indices into ballItemList: the only group starts at 0 and
  // ends before 3.
  EXPECT_EQ(std::vector<int>(track()->ballIndexQueue.begin(), track()->ballIndexQueue.end()), (std::vector<int>{0, 3}));
  // Markers tell the kinds apart.
  auto shown = [](BlockBase& tile, const char* child) {
    return tile.BlockTrans->Find(child)->GetGameObject()->ActiveSelf();
  };
  EXPECT_TRUE(shown(slide, "move"));
  EXPECT_FALSE(shown(slide, "point"));
  EXPECT_TRUE(shown(*track()->blocks[3], "changeColor"));
  EXPECT_FALSE(shown(*track()->blocks[5], "point"));
  EXPECT_TRUE(shown(*track()->blocks[4], "point"));
}

TEST_F(TrackBuildTest, AMapThatBreaksTheBuildingRulesFailsWithOneLineNamingSongAndRow) {
  struct Case {
    std::vector<SongConfig> rows;
    bool daily;
    std::string error;
  };
  std::vector<Case> cases = {
      {{Row(1, 0, "c1"), Row(2, 1, "d2")},
       false,
       "the beat map of song 1002 cannot be built: row 2 (id 2, \"d2\" at 1 s) closes no open \"d1\""},
      {{Row(1, 0, "c1"), Row(2, 1, "d1"), Row(3, 2, "e2")},
       false,
       "the beat map of song 1002 cannot be built: row 3 (id 3, \"e2\" at 2 s) closes no open \"e1\""},
      {{Row(1, 0, "c1"), Row(2, 1, "e1"), Row(3, 1.5f, "d1"), Row(4, 2, "d2"), Row(5, 3, "e2")},
       false,
       "the beat map of song 1002 cannot be built: row 3 (id 3, \"d1\" at 1.5 s) opens inside the tile opened at "
       "row 2 (id 2, \"e1\" at 1 s)"},
      {{Row(1, 0, "c1"), Row(2, 1, "d1")},
       false,
       "the beat map of song 1002 cannot be built: row 2 (id 2, \"d1\" at 1 s) is never closed"},
      {{Row(1, 0, "c1"), Row(2, 1, "d3")},
       false,
       "the beat map of song 1002 cannot be built: row 2 (id 2, \"d3\" at 1 s) lies on no open \"d1\""},
      {Plain(8), true,
       "the beat map of song 1002 cannot be built: the daily challenge needs at least 9 tiles, it has 8 (last row 8 "
       "(id 8, \"c1\" at 7 s))"},
  };
  for (Case& c : cases) {
    GameReset::ResetAll();
    // Makes a new, empty song configuration and new scene roots. SetBeatMap appends, so without
    // this the maps of earlier cases would still be listed under song 1002.
    SetUp();
    log.Clear();
    if (c.daily) TrackHooks::DailyState = [] { return true; };
    SetBeatMap(1002, c.rows);
    EXPECT_FALSE(track()->LoadConfigByID(1002));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{c.error});
    EXPECT_TRUE(track()->blocks.empty());
    // A refused map must leave no tile objects in the scene either, not just an empty list.
    EXPECT_EQ(GameCommons::BlockParent->ChildCount(), 0);
  }
}

TEST_F(TrackBuildTest, AFailedBuildAfterAGoodOneLeavesNoHalfTrack) {
  LoadExample();
  SetBeatMap(1001, {Row(1, 0, "c1"), Row(2, 1, "c1"), Row(3, 2, "e2")});
  EXPECT_FALSE(track()->LoadConfigByID(1001));
  EXPECT_EQ(track()->BlockLength, 0);
  // The first track was song 1002 in scene 2, whose short tiles come from Block2, so an empty pool
  // shows that the earlier track's objects are gone as well.
  EXPECT_EQ(GamePoolManager::Instance()->PoolSize(PoolType::Block2), 0);
  EXPECT_FALSE(track()->LoadConfigByID(4242));  // no beat map at all
  EXPECT_TRUE(log.Contains("the id is not in the dic4242"));
}

TEST_F(TrackBuildTest, TheDiamondFieldIsMadeOnceWhenTheBallHeadsForTheFifthTileFromTheEnd) {
  SetBeatMap(1002, Plain(12));
  ASSERT_TRUE(track()->LoadConfigByID(1002));
  // With 12 tiles the fifth from the end has index 7, so asking for 0 to 6 must not make the
  // field.
  for (int i = 0; i < 7; ++i) track()->GetDisTime(i, false);
  EXPECT_TRUE(track()->items.empty());
  track()->GetDisTime(6, true);  // a daily pass that goes on never makes it
  track()->GetDisTime(7, true);
  EXPECT_TRUE(track()->items.empty());
  track()->GetDisTime(7, false);
  ASSERT_EQ(track()->items.size(), 30u);
  float z0 = track()->blocks.back()->ZValue;
  // The field has 3 columns 1.2 apart and 10 rows 2 apart, filled row by row from 5 beyond the
  // last tile. Item 4 is the middle of the second row, at z0 + 7, and item 29 ends the tenth, at
  // z0 + 5 + 9 x 2.
  EXPECT_EQ(track()->items[0]->ItemPos(), glm::vec3(-1.2f, 0, z0 + 5));
  EXPECT_EQ(track()->items[4]->ItemPos(), glm::vec3(0, 0, z0 + 7));
  EXPECT_EQ(track()->items[29]->ItemPos(), glm::vec3(1.2f, 0, z0 + 23));
  track()->GetDisTime(7, false);
  track()->GetLongEndDisTime(7, false);
  EXPECT_EQ(track()->items.size(), 30u);
  EXPECT_EQ(GamePoolManager::Instance()->PoolSize(PoolType::Diamond), 30);
}

TEST_F(TrackBuildTest, TheDailyChallengeUsesSceneFourAndPutsEightCakesOnDistinctLaterTiles) {
  TrackHooks::DailyState = [] { return true; };
  SetBeatMap(1002, Plain(9));
  ASSERT_TRUE(track()->LoadConfigByID(1002));
  EXPECT_EQ(track()->curSceneId, 4);
  EXPECT_EQ(track()->blocks[0]->objType, PoolType::Block4);
  ASSERT_EQ(track()->cakeItemList.size(), 8u);
  std::set<int> chosen(track()->cakeBlockIndex.begin(), track()->cakeBlockIndex.end());
  // The start tile gets no cake, so nine tiles leave exactly eight places and the set is known
  // whatever the random order. This is also why a daily map needs at least 9 tiles.
  EXPECT_EQ(chosen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(track()->cakeItemList[i]->itemTrans->Parent(),
              track()->blocks[static_cast<std::size_t>(track()->cakeBlockIndex[i])]->BlockTrans);
  }
}

TEST_F(TrackBuildTest, ARandomSceneIsAlwaysARealScene) {
  std::set<int> seen;
  SetBeatMap(1006, Plain(3));
  for (int attempt = 0; attempt < 40; ++attempt) {
    ASSERT_TRUE(track()->LoadConfigByID(1006));
    seen.insert(track()->curSceneId);
  }
  // The set also catches a scene number outside 1 to 4. With even draws, 40 loads miss a given
  // scene about once in 100,000 runs.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(TrackBuildTest, TeardownParksEveryObjectForTheNextTrackAndDestroyingThePoolsEmptiesThem) {
  TrackHooks::DailyState = [] { return true; };
  // One map that fills every pool checked below: a long tile with a vibration point, a slide tile
  // with its items, and ten tiles in all, enough for the daily cakes.
  SetBeatMap(1002, {Row(1, 0, "c1"), Row(2, 1, "d1"), Row(3, 1.5f, "d3"), Row(4, 2, "d2"), Row(5, 3, "e1"),
                    Row(6, 3.5f, "e3"), Row(7, 4, "e2"), Row(8, 5, "c1"), Row(9, 6, "c1"), Row(10, 7, "c1"),
                    Row(11, 8, "c1"), Row(12, 9, "c1"), Row(13, 10, "c1"), Row(14, 11, "c1")});
  ASSERT_TRUE(track()->LoadConfigByID(1002));
  // Called directly because no timing query is made here to set it off.
  track()->GenerateDiamond();
  auto* pools = GamePoolManager::Instance();
  EXPECT_GT(pools->PoolSize(PoolType::Cake), 0);
  const std::vector<PoolType> kinds = {PoolType::Block4,     PoolType::LongBlock4,   PoolType::Diamond,
                                       PoolType::PointBlock, PoolType::PointEndLine, PoolType::VibratePoint,
                                       PoolType::Cake};
  std::map<PoolType, int> sizes;
  for (PoolType type : kinds) sizes[type] = pools->PoolSize(type);
  track()->GameEnd();
  EXPECT_TRUE(track()->blocks.empty());
  EXPECT_TRUE(track()->cakeItemList.empty());
  // Every object is back at the hiding point under the track root, or switched off on its tile: free for the
  // next track, and out of sight.
  for (PoolType type : kinds) {
    for (engine::GameObject* object : pools->poolDic[type]) {
      if (object->GetTransform()->Parent() == GameCommons::BlockParent) {
        EXPECT_TRUE(GamePoolManager::IsAtHidePos(object)) << PoolTypeName(type);
      } else {
        EXPECT_FALSE(object->ActiveSelf()) << PoolTypeName(type);
      }
    }
  }
  // The same track again makes nothing new.
  ASSERT_TRUE(track()->LoadConfigByID(1002));
  track()->GenerateDiamond();
  for (PoolType type : kinds) EXPECT_EQ(pools->PoolSize(type), sizes[type]) << PoolTypeName(type);

  track()->GameEnd();
  track()->DestroyPools();
  // GameEnd alone keeps the objects for reuse; only DestroyPools brings the counts to 0.
  for (PoolType type : kinds) EXPECT_EQ(pools->PoolSize(type), 0) << PoolTypeName(type);
  EXPECT_EQ(GameCommons::BlockParent->ChildCount(), 0);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TrackBuildTest, ATrackOfAnotherSceneryDestroysTheTilePoolsOfTheLastOne) {
  SetBeatMap(1002,
             {Row(1, 0, "c1"), Row(2, 1, "d1"), Row(3, 1.5f, "d3"), Row(4, 2, "d2"), Row(5, 3, "c1"), Row(6, 4, "c1")});
  // Passes speed and scene directly, so the same map can be built in two sceneries; LoadConfigByID
  // would take the scene from the song table.
  ASSERT_TRUE(track()->LoadBeatMap(1002, *SongConfigAsset::Instance()->GetSongConfigByID(1002), 10.0f, 1));
  auto* pools = GamePoolManager::Instance();
  EXPECT_EQ(pools->PoolSize(PoolType::Block), 3);
  ASSERT_TRUE(track()->LoadBeatMap(1002, *SongConfigAsset::Instance()->GetSongConfigByID(1002), 10.0f, 2));
  EXPECT_EQ(pools->PoolSize(PoolType::Block), 0);
  EXPECT_EQ(pools->PoolSize(PoolType::LongBlock), 0);
  EXPECT_EQ(pools->PoolSize(PoolType::Block2), 3);
  // The vibration point that sat on the old long tile went with its pool; the new one is on the new tile.
  ASSERT_EQ(track()->vibrateItemList.size(), 1u);
  EXPECT_EQ(track()->vibrateItemList[0]->itemTrans->Parent(), track()->blocks[1]->BlockTrans);
  // The count stays at 1 only if the pool has dropped its entry for the destroyed point before the
  // new one is made.
  EXPECT_EQ(pools->PoolSize(PoolType::VibratePoint), 1);
  track()->GameEnd();
  track()->DestroyPools();
  EXPECT_EQ(GameCommons::BlockParent->ChildCount(), 0);
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace pawbeat
