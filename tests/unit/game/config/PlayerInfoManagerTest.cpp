/*
 * Checks the ball list: prices and lock types read from text cells, the balls shown in the
 * carousel, and the choice of the next video ball and reward ball. The table comes from the
 * fixture folder, while ownership and reward progress come from callbacks that Progress installs.
 * Changing the progress therefore changes the answers without loading the table again.
 */
#include <gtest/gtest.h>

#include <set>

#include "ConfigTestSupport.h"
#include "game/config/PlayerInfoManager.h"
#include "game/config/ProgressQueries.h"

namespace pawbeat {
namespace {

// Fixture table, in file order: 8 free, 1 gold 300, 3 hidden ("4"), 2 videos "0_3", 5 gold 1200, 6 lock "1_1"
// with cost "1_2", 7 videos "4".
class PlayerInfoManagerTest : public testing::ConfigTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first: it resets the game and points the resource root at the
    // fixture that Instance() then reads.
    ConfigTest::SetUp();
    balls = PlayerInfoManager::Instance();
  }
  // Owned balls besides the free ones, and the reward ball.
  void Progress(std::set<int> owned, std::optional<RewardBallProgress> reward = std::nullopt) {
    owned_ = std::move(owned);
    reward_ = reward;
    // The two empty callbacks are the song queries, which these tests do not need. The other two
    // read the members when called, and ball 8, the free one, counts as owned whatever the test
    // passes.
    ProgressQueries::Install(
        {{}, {}, [this](int id) { return owned_.count(id) != 0 || id == 8; }, [this] { return reward_; }});
  }
  std::vector<int> ShownIds() {
    std::vector<int> ids;
    for (auto& ball : balls->GetPlayerArr()) ids.push_back(ball.id);
    return ids;
  }
  PlayerInfoManager* balls = nullptr;
  std::set<int> owned_;
  std::optional<RewardBallProgress> reward_;
};

TEST_F(PlayerInfoManagerTest, LockTypesAndPrices) {
  EXPECT_EQ(balls->GetCostByID(1), 300);
  EXPECT_EQ(balls->GetADByID(1), 300);  // a plain price also counts as the number of videos
  EXPECT_EQ(balls->GetCostByID(2), 0);
  EXPECT_EQ(balls->GetADByID(2), 3);
  EXPECT_EQ(balls->GetLockTypeById(6), 2);  // "1_1" adds up
  EXPECT_EQ(balls->GetLockTypeById(3), 4);
  // The cost "1_2" gives the part behind the underscore, 2, not the sum 3, whereas the lockType
  // "1_1" above is summed.
  EXPECT_EQ(balls->GetADByID(6), 2);
  EXPECT_EQ(balls->GetPlayerPathByID(5), "Cat5");
  EXPECT_TRUE(log.Lines().empty());

  EXPECT_EQ(balls->GetPlayerInfoByID(99), nullptr);
  EXPECT_EQ(balls->GetPlayerPathByID(99), "");
  EXPECT_EQ(balls->GetCostByID(99), -1);
  EXPECT_EQ(log.Errors(), std::vector<std::string>(3, "the id is not in the excel99"));
}

TEST_F(PlayerInfoManagerTest, NonNumericPartsAreReportedNotTrusted) {
  auto root = UseScratchRoot();
  WriteResource("CSV/player_list.csv", "id,icon,path,lockType,cost,quality,label\n1,i,p,1_x,abc,1,\n");
  // SetUp has already loaded the fixture table, so the game is reset to make Instance() read the
  // scratch table. From here on the test uses fresh, not balls.
  GameReset::ResetAll();
  PlayerInfoManager* fresh = PlayerInfoManager::Instance();
  EXPECT_EQ(fresh->GetLockTypeById(1), -1);
  EXPECT_EQ(fresh->GetCostByID(1), -1);
  EXPECT_EQ(fresh->GetADByID(1), -1);
  // The cost error appears twice because GetCostByID and GetADByID each parse the cell and report
  // it.
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"the ball 1 has a lockType that is not a number: \"1_x\"",
                                                    "the ball 1 has a cost that is not a number: \"abc\"",
                                                    "the ball 1 has a cost that is not a number: \"abc\""}));
}

TEST_F(PlayerInfoManagerTest, HiddenBallsShowOnceOwnedAndShiftTheCarousel) {
  Progress({});
  EXPECT_EQ(ShownIds(), (std::vector<int>{8, 1, 2, 5, 6, 7}));
  // GetPlayerIndexById counts only the shown balls, GetIndexById the whole table. With ball 3
  // hidden, ball 2 is at 2 in the first and at 3 in the second.
  EXPECT_EQ(balls->GetPlayerIndexById(2), 2);
  EXPECT_EQ(balls->GetIndexById(2), 3);
  Progress({3});
  EXPECT_EQ(ShownIds(), (std::vector<int>{8, 1, 3, 2, 5, 6, 7}));
  EXPECT_EQ(balls->GetPlayerIndexById(2), 3);
  // An id that is not shown gives -1.
  EXPECT_EQ(balls->GetPlayerIndexById(42), -1);
}

TEST_F(PlayerInfoManagerTest, WithoutAProgressRecordOnlyFreeBallsAreOwned) {
  EXPECT_TRUE(ProgressQueries::GainedPlayer(8));
  EXPECT_FALSE(ProgressQueries::GainedPlayer(1));
  EXPECT_EQ(balls->GetADPlayerID(), 2);
}

TEST_F(PlayerInfoManagerTest, VideoBallIsTheFirstUnownedOfLockTypeTwo) {
  Progress({2});
  EXPECT_EQ(balls->GetADPlayerID(), 7);  // "1_1" adds up to 2 but is not written "2"
  Progress({2, 7});
  // With 2 and 7 owned no video ball is left, although 6 is still locked.
  EXPECT_EQ(balls->GetADPlayerID(), -1);
}

TEST_F(PlayerInfoManagerTest, NextRewardBall) {
  // Candidates (not owned, not "4") in order: 1, 2, 5, 6, 7.
  struct Case {
    const char* what;
    std::set<int> owned;
    std::optional<RewardBallProgress> reward;
    int expected;
  };
  // Ball 8 is never a candidate because Progress always counts it as owned. In the third case ball
  // 1 is full and is passed over, so 2 follows; in the fourth ball 5 is full and the search starts
  // again from the front, at 1.
  const Case cases[] = {
      {"no reward ball: the last candidate", {}, std::nullopt, 7},
      {"below 100 %: it stays the target", {}, RewardBallProgress{5, 60}, 5},
      {"at 100 %: the first other candidate", {}, RewardBallProgress{1, 100}, 2},
      {"at 100 % on a later ball: the first candidate", {}, RewardBallProgress{5, 100}, 1},
      {"no reward ball id", {}, RewardBallProgress{-1, 0}, 7},
      {"every ball owned", {1, 2, 5, 6, 7}, RewardBallProgress{5, 60}, -1},
      {"only the target is left", {1, 2, 6, 7}, RewardBallProgress{5, 100}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Progress(c.owned, c.reward);
    EXPECT_EQ(balls->GetPlayerID(0), c.expected);
  }
}

}  // namespace
}  // namespace pawbeat
