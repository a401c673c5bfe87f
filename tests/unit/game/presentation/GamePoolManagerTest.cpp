// Pool rules: what counts as free for objects and for effects, parking of new objects, teardown of pools.

#include "game/core/Common.h"
#include "game/presentation/GamePoolManager.h"
#include "unit/game/gameplay/TrackTestSupport.h"

namespace pawbeat {
namespace {

class GamePoolManagerTest : public testing::TrackTest {
 protected:
  GamePoolManager* pools() { return GamePoolManager::Instance(); }
};

TEST_F(GamePoolManagerTest, NewObjectsAreParkedUnderTheirRootAndBusyOnesAreNotHandedOutTwice) {
  engine::GameObject* first = pools()->GetObjByPoolType(PoolType::Block);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "Block");
  EXPECT_EQ(first->GetTransform()->Parent(), GameCommons::BlockParent);
  EXPECT_EQ(first->GetTransform()->Position(), Common::HidePos);
  // Parked but handed out: the caller places it; while it stands on the track a second request makes another.
  first->GetTransform()->SetPosition({0, 0, 10});
  // Position is what marks an active tile as taken, not having been handed out. Had the first
  // stayed at the hiding point, this request would have returned it again.
  engine::GameObject* second = pools()->GetObjByPoolType(PoolType::Block);
  EXPECT_NE(second, first);
  EXPECT_EQ(pools()->PoolSize(PoolType::Block), 2);

  engine::GameObject* effect = pools()->GetEffectObjByType(EffectPoolType::BallEffect);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetTransform()->Parent(), GameCommons::EffectTrans);
}

TEST_F(GamePoolManagerTest, AnObjectWithinTwoUnitsOfTheHidingPointIsFreeThreeUnitsAwayIsNot) {
  struct Case {
    glm::vec3 offset;
    bool reused;
  };
  // The limit is a straight-line distance and includes 2 itself. The offset {1.2, 1.2, 1.0} adds
  // up to 3.4 along the axes but is sqrt(3.88), about 1.97, long, so it is still free; {0, 0, -3}
  // shows that direction does not matter.
  for (const Case& c :
       {Case{{2, 0, 0}, true}, Case{{1.2f, 1.2f, 1.0f}, true}, Case{{3, 0, 0}, false}, Case{{0, 0, -3}, false}}) {
    // Each case needs empty pools, since an object left parked by the case before could be handed
    // out in place of the one under test. gtest runs SetUp() once per test, so the loop calls it
    // again itself.
    GameReset::ResetAll();
    SetUp();
    engine::GameObject* tile = pools()->GetObjByPoolType(PoolType::Block);
    tile->GetTransform()->SetPosition(Common::HidePos + c.offset);
    EXPECT_EQ(pools()->GetObjByPoolType(PoolType::Block) == tile, c.reused) << c.offset.x << "," << c.offset.z;

    engine::GameObject* effect = pools()->GetEffectObjByType(EffectPoolType::CoinEffect);
    effect->GetTransform()->SetPosition(Common::HidePos + c.offset);
    EXPECT_EQ(pools()->GetEffectObjByType(EffectPoolType::CoinEffect) == effect, c.reused);
  }
}

TEST_F(GamePoolManagerTest, ADeactivatedTileIsReusedAndReactivatedADeactivatedEffectIsNot) {
  engine::GameObject* tile = pools()->GetObjByPoolType(PoolType::Cake);
  // Far from the hiding point, so only the inactive flag can make this tile free.
  tile->GetTransform()->SetPosition({3, 0, 40});
  tile->SetActive(false);
  engine::GameObject* again = pools()->GetObjByPoolType(PoolType::Cake);
  EXPECT_EQ(again, tile);
  EXPECT_TRUE(again->ActiveSelf());

  engine::GameObject* effect = pools()->GetEffectObjByType(EffectPoolType::BlockPrefectEffect);
  effect->GetTransform()->SetPosition({3, 0, 40});
  effect->SetActive(false);
  // Being inactive does not free an effect; only its place counts. This request therefore adds a
  // second effect, and the check below expects the older of the two back.
  EXPECT_NE(pools()->GetEffectObjByType(EffectPoolType::BlockPrefectEffect), effect);

  // A parked effect is handed back as it is, without being switched on.
  effect->GetTransform()->SetPosition(Common::HidePos);
  EXPECT_EQ(pools()->GetEffectObjByType(EffectPoolType::BlockPrefectEffect), effect);
  EXPECT_FALSE(effect->ActiveSelf());
}

// A pool remembers objects it found in use; each way of parking one afterwards must still free it.
TEST_F(GamePoolManagerTest, AnObjectFoundInUseIsFreeOnceParkedHoweverItGetsThere) {
  struct Case {
    const char* how;
    void (*park)(engine::GameObject* tile);
  };
  const Case cases[] = {{"moved", [](engine::GameObject* tile) { tile->GetTransform()->SetPosition(Common::HidePos); }},
                        {"its parent moved",
                         [](engine::GameObject* tile) {
                           engine::Transform* holder = engine::GameObject::Create("holder")->GetTransform();
                           tile->GetTransform()->SetParent(holder, false);
                           // World position is the holder's plus the local offset, so a holder at
                           // HidePos minus that offset puts the tile on HidePos without moving the
                           // tile within its parent.
                           holder->SetPosition(Common::HidePos - tile->GetTransform()->LocalPosition());
                         }},
                        {"reparented", [](engine::GameObject* tile) {
                           engine::Transform* parked = engine::GameObject::Create("parked")->GetTransform();
                           parked->SetPosition(Common::HidePos);
                           // Passing false keeps the local position, here still an offset from the
                           // parked parent; zeroing it next brings the tile onto the hiding point.
                           tile->GetTransform()->SetParent(parked, false);
                           tile->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
                         }}};
  for (const Case& c : cases) {
    GameReset::ResetAll();
    SetUp();
    engine::GameObject* tile = pools()->GetObjByPoolType(PoolType::Block);
    tile->GetTransform()->SetPosition({0, 0, 10});
    engine::GameObject* other = pools()->GetObjByPoolType(PoolType::Block);  // finds the first one in use
    // Moved away too, or this second tile would be free as well and the last request could be met
    // without noticing that the first was parked.
    other->GetTransform()->SetPosition({0, 0, 20});
    ASSERT_NE(other, tile);
    c.park(tile);
    EXPECT_EQ(pools()->GetObjByPoolType(PoolType::Block), tile) << c.how;
  }
}

TEST_F(GamePoolManagerTest, UnknownKindsAreLoggedAndDestroyingEmptiesOnlyExistingPools) {
  EXPECT_EQ(pools()->GetObjByPoolType(PoolType::None), nullptr);
  EXPECT_EQ(pools()->GetEffectObjByType(EffectPoolType::None), nullptr);
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"the poolClassConfig is null==========",
                                                    "the poolClassConfig is null=========="}));
  pools()->DestroyPool(PoolType::Diamond);  // no pool: nothing happens
  pools()->GetObjByPoolType(PoolType::Block);
  pools()->GetObjByPoolType(PoolType::LongBlock3);
  pools()->GetObjByPoolType(PoolType::Diamond);
  // Counted once all three pools hold one object. The block teardown must take exactly the Block
  // and LongBlock3 objects from this root and leave the Diamond pool at size 1.
  int children = GameCommons::BlockParent->ChildCount();
  pools()->DestroyBlockPool();
  EXPECT_EQ(pools()->PoolSize(PoolType::Block), 0);
  EXPECT_EQ(pools()->PoolSize(PoolType::LongBlock3), 0);
  EXPECT_EQ(pools()->PoolSize(PoolType::Diamond), 1);
  EXPECT_EQ(GameCommons::BlockParent->ChildCount(), children - 2);
}

}  // namespace
}  // namespace pawbeat
