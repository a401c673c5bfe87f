// One tile: placement, moving tiles on their path, landings, long-tile parts, recycling and the palette.

#include "TrackTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Common.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/gameplay/BlockBase.h"
#include "game/gameplay/MovePath.h"
#include "game/gameplay/TrackHooks.h"
#include "game/presentation/EffectManager.h"

namespace pawbeat {
namespace {

using testing::Row;

// Builds single tiles straight from beat map rows, without a track, and checks where they stand,
// how they answer the ball and how they are sent on. After the start tile at 0, a tile's z is its
// row's time plus 0.2 s, times the speed: at speed 10 a row at 1 s stands at 12. The streak, the
// palette material and the effect pools are shared between tiles, so the set-up resets the game
// before each test and then sets the speed, which a track load would otherwise do.
class TileTest : public testing::TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    Common::OriginSpeed = 10.0f;
    MessageManager::AddListener(MessageNames::OnHandleHit, MessageManager::CallBack<int>::FromCallable([](int) {}));
  }
};

TEST_F(TileTest, PlacementWaitsBeyondTheTrackFromThreeSecondsOn) {
  BlockBase start(Row(1, 0, "c1"), 1, 0, BlockType::DefaultBlock);
  EXPECT_EQ(start.BlockTime, 0.0f);
  EXPECT_EQ(start.Position(), glm::vec3(0.0f));
  BlockBase near(Row(2, 2.9f, "c1", 0.5f), 1, 0, BlockType::DefaultBlock);
  // The three-second limit applies to the row's own time: 2.9 s is already in place although its
  // beat, with the 0.2 s added, is at 3.1 s.
  EXPECT_TRUE(near.TargetState);
  EXPECT_NEAR(near.Position().z, 31.0f, 1e-4f);
  BlockBase far(Row(3, 3.0f, "c1", -0.5f), 1, 0, BlockType::DefaultBlock);
  EXPECT_FALSE(far.TargetState);
  EXPECT_EQ(far.Position(), glm::vec3(-0.5f, 0.0f, 32.0f + 250.0f));
  EXPECT_EQ(far.blockObj->Name(), "3  Block  c1");
}

TEST_F(TileTest, TheThreeMovingTileExamplesHold) {
  // The path is walked back in time from the beat, so the returned sign is opposite to the walk: 1
  // unit towards -1 gives x -1, from where the tile must travel by +1 to reach 0 on its beat.
  MovePathPlace a = PlaceOnMovePath(0.0f, 0.5f * 2, -1, 1.5f);
  EXPECT_FLOAT_EQ(a.x, -1.0f);
  EXPECT_EQ(a.sign, 1);
  MovePathPlace b = PlaceOnMovePath(0.0f, 0.5f * 2, 1, 1.5f);
  EXPECT_FLOAT_EQ(b.x, 1.0f);
  EXPECT_EQ(b.sign, -1);
  // Of the 4 units, 1.5 lead to the edge at -1.5 and the other 2.5 lead back to x 1.
  MovePathPlace c = PlaceOnMovePath(0.0f, 2.0f * 2, -1, 1.5f);
  EXPECT_FLOAT_EQ(c.x, 1.0f);
  EXPECT_EQ(c.sign, -1);
}

TEST_F(TileTest, AMovingTileStandsAtItsBeatMapXOnItsBeat) {
  float song = 0.0f;
  TrackHooks::SongTime = [&] { return song; };
  for (int sign : {-1, 1}) {
    for (float p : {-1.0f, 0.0f, 0.7f}) {
      song = 0.0f;
      BlockBase tile(Row(9, 4.0f, "c2", p, std::to_string(sign)), 1, 0, BlockType::MoveBlock);
      song = 1.0f;  // 3.2 s before the beat: brought in now
      tile.MoveBlock();
      constexpr float dt = 0.01f;
      // 320 steps of 0.01 s cover the 3.2 s left before the beat at 4.2 s. At 2 units a second
      // that is 6.4 units, more than a full sweep of 6, so both edges are turned at.
      for (int frame = 0; frame < 320; ++frame) tile.OnUpdate(dt);
      EXPECT_NEAR(tile.Position().x, p, 0.05f) << "p " << p << " sign " << sign;
      EXPECT_EQ(tile.moveSign, sign == -1 ? 1 : -1);
    }
  }
}

TEST_F(TileTest, PerfectWithinSixTenthsGoodBeyondAndTheStartTilePlaysNoBurst) {
  std::vector<int> points;
  TrackHooks::OnHandleHit = [&](int p) { points.push_back(p); };
  BlockBase start(Row(1, 0, "c1"), 1, 0, BlockType::DefaultBlock);
  start.HitBlock({0.6f, 0, 0});
  EXPECT_EQ(BlockBase::HitCount, 1);
  EXPECT_TRUE(EffectManager::Instance()->effectDic.empty());
  BlockBase next(Row(2, 1, "c1"), 1, 0, BlockType::DefaultBlock);
  BlockBase::HitCount = 4;
  next.HitBlock({-0.6f, 0, 12});
  EXPECT_EQ(BlockBase::HitCount, 5);
  EXPECT_EQ(EffectManager::Instance()->effectDic[EffectPoolType::BlockPrefectEffect].size(), 1u);
  next.HitBlock({0.61f, 0, 12});
  EXPECT_EQ(BlockBase::HitCount, 0);
  EXPECT_EQ(points, (std::vector<int>{3, 3, 1}));
}

TEST_F(TileTest, APerfectLandingFadesTheTileAndDipsIt) {
  BlockBase tile(Row(2, 1, "c1"), 1, 0, BlockType::DefaultBlock);
  tile.HitBlock({0, 0, 12});
  Run(0.05f, 0.01f);
  EXPECT_LT(tile.Position().y, -0.05f);
  Run(0.3f, 0.01f);
  // The fallback of -1 tells a missing override from a tile that has faded to 0.
  EXPECT_FLOAT_EQ(tile.blockRender->Overrides().GetFloat("_Alpha", -1), 0.0f);
  EXPECT_NEAR(tile.Position().y, 0.0f, 1e-5f);
  // Sent one pass on, it is opaque again and waits out of sight.
  tile.UpdateBlockBase(100.0f);
  EXPECT_FLOAT_EQ(tile.blockRender->Overrides().GetFloat("_Alpha", -1), 1.0f);
  EXPECT_NEAR(tile.Position().z, 12.0f + 100.0f + 250.0f, 1e-4f);
  EXPECT_FALSE(tile.TargetState);
}

TEST_F(TileTest, ALongTileHasItsColliderEndAndAProgressBarThatGrowsFromTouchDown) {
  BlockBase tile(Row(2, 1, "d1", 0.5f), Row(3, 2, "d2"), 1, 0, BlockType::LongBlock);
  EXPECT_NEAR(tile.DisTime, 1.0f, 1e-5f);
  ASSERT_NE(tile.collider, nullptr);
  EXPECT_NEAR(tile.collider->Size().z, 10.5f, 1e-4f);
  // A size of 10.5 centred on 4.75 spans -0.5 to 10: from half a unit before the tile's start to
  // its end.
  EXPECT_NEAR(tile.collider->Center().z, 4.75f, 1e-4f);
  EXPECT_FLOAT_EQ(tile.collider->Size().x, 0.8f);
  EXPECT_NEAR(tile.BlockTrans->Find("end")->LocalPosition().z, 10.0f, 1e-4f);
  EXPECT_FALSE(tile.progressObj->ActiveSelf());
  tile.UpdatePlayerPos({0.5f, 0, 13.0f});
  EXPECT_TRUE(tile.progressObj->ActiveSelf());
  tile.UpdatePlayerPos({0.5f, 0, 17.5f});
  // Progress counts from the first contact at 13, not from the tile's start at 12: 17.5 - 13 =
  // 4.5.
  EXPECT_NEAR(tile.progressEndTrans->LocalPosition().z, 4.5f, 1e-4f);
  // Perfect on a long tile keeps it opaque.
  tile.HitBlock({0.5f, 0, 12});
  Run(0.3f);
  EXPECT_FALSE(tile.blockRender->Overrides().Has("_Alpha") && tile.blockRender->Overrides().GetFloat("_Alpha") < 1.0f);
  BlockBase fog(Row(2, 1, "d1"), Row(3, 2, "d2"), 3, 0, BlockType::LongBlock);
  EXPECT_FLOAT_EQ(fog.collider->Size().x, 0.75f);
  EXPECT_EQ(fog.objType, PoolType::LongBlock3);
}

TEST_F(TileTest, ASlideTileCarriesTheBallAndRevivePutsTilesBackInTheMiddle) {
  BlockBase slide(Row(2, 1, "e1", 1.0f), Row(3, 2, "e2"), 2, 0, BlockType::SlipLongBlock);
  EXPECT_EQ(slide.objType, PoolType::Block2);
  // ZValue is the far end, from the closing row at 2 s; the tile itself starts at 12.
  EXPECT_FLOAT_EQ(slide.ZValue, 22.0f);
  slide.UpdatePlayerPos({-0.7f, 0.4f, 15.0f});
  EXPECT_EQ(slide.Position(), glm::vec3(-0.7f, 0.0f, 15.0f));
  slide.ResetMiddlePos();
  // The x goes to the middle of the track, not back to the row's 1.0.
  EXPECT_EQ(slide.Position(), glm::vec3(0.0f, 0.0f, 12.0f));
}

TEST_F(TileTest, ASingleColourRowSetsOnlyTheFirstColour) {
  BlockBase tile(Row(2, 1, "c1"), 1, 0, BlockType::DefaultBlock);
  ASSERT_NE(BlockBase::blockMat, nullptr);
  // A known second colour, so that a one-colour row overwriting it would show.
  BlockBase::blockMat->SetColor("_Color2", {0.1f, 0.2f, 0.3f, 1.0f});
  BlockBase::ChangeBlockColor(12);  // "#ffe66d"
  EXPECT_NEAR(BlockBase::blockMat->GetColor("_Color").b, 0x6d / 255.0f, 1e-3f);
  EXPECT_NEAR(BlockBase::blockMat->GetColor("_Color2").r, 0.1f, 1e-6f);
}

}  // namespace
}  // namespace pawbeat
