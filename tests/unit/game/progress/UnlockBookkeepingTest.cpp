/*
 * Checks the unlock side of the player record through UserDataCtrl: progress toward a reward ball,
 * videos counted per ball, and received balls with their red dot. ProgressTest hands each test a
 * reset game and an empty folder, and the first Ctrl() call loads or creates the record there. A
 * test that needs its own file therefore writes it before that call.
 */
#include <gtest/gtest.h>

#include "ProgressTestSupport.h"
#include "game/progress/UserDataCtrl.h"

namespace pawbeat {
namespace {

using testing::ProgressTest;

class UnlockBookkeepingTest : public ProgressTest {
 protected:
  UserDataCtrl* Ctrl() { return UserDataCtrl::Instance(); }
  // LockPlayer() can be null, so -1 stands for no reward ball and cannot be mistaken for a
  // progress of 0.
  int Progress() { return Ctrl()->LockPlayer() ? Ctrl()->LockPlayer()->progressValue : -1; }
};

TEST_F(UnlockBookkeepingTest, RewardBallFillsByTwentyUpToAHundredAndRestartsForAnotherBall) {
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    Ctrl()->UpdateLockPlayer(6);
    seen.push_back(Progress());
  }
  // Five steps of 20 reach 100; the sixth call is capped there.
  EXPECT_EQ(seen, (std::vector<int>{20, 40, 60, 80, 100, 100}));
  Ctrl()->UpdateLockPlayer(7);
  EXPECT_EQ(Ctrl()->LockPlayer()->playerID, 7);
  EXPECT_EQ(Progress(), 20);
}

TEST_F(UnlockBookkeepingTest, RewardBallAbsentFromTheFileStartsAtTwenty) {
  // An explicit null must override the default reward ball (5 at progress 0), so LockPlayer() is
  // null until the first update.
  engine::AtomicFile::Replace(UserFile(), "\xEF\xBB\xBF{\"lockPlayer\": null}");
  EXPECT_EQ(Ctrl()->LockPlayer(), nullptr);
  Ctrl()->UpdateLockPlayer(5);
  EXPECT_EQ(Ctrl()->LockPlayer()->playerID, 5);
  EXPECT_EQ(Progress(), 20);
}

TEST_F(UnlockBookkeepingTest, VideosTowardABallAreCountedPerBall) {
  EXPECT_EQ(Ctrl()->GetUnlockPlayerTimes(2), 0);
  EXPECT_EQ(Ctrl()->UpdateUnlockPlayerList(2), 1);
  EXPECT_EQ(Ctrl()->UpdateUnlockPlayerList(7), 1);
  EXPECT_EQ(Ctrl()->UpdateUnlockPlayerList(2), 2);
  EXPECT_EQ(Ctrl()->GetUnlockPlayerTimes(2), 2);
  EXPECT_EQ(Ctrl()->Data().lockPlayerList.size(), 2u);
}

TEST_F(UnlockBookkeepingTest, ReceivedBallsLightTheRedDotUntilLookedAt) {
  struct Step {
    int ball;
    bool state;
    bool shopDot;
    bool stateOfBall;  // GetGainPlayerState(ball) afterwards
    size_t entries;
  };
  const Step steps[] = {
      {3, true, false, true, 0},   // looking at a ball never received adds nothing
      {3, false, true, false, 1},  // received: red dot
      {3, false, true, false, 1},  // received again before looking: still one entry
      {7, false, true, false, 2},
      {3, true, true, true, 2},  // looked at 3; 7 still lights the dot
      {7, true, false, true, 2},
      {3, false, true, true, 3},  // received again after looking: a second entry, the first still reads true
  };
  for (const Step& s : steps) {
    Ctrl()->UpdateGainPlayer(s.ball, s.state);
    EXPECT_EQ(Ctrl()->GetShopState(), s.shopDot) << s.ball << " " << s.state;
    EXPECT_EQ(Ctrl()->GetGainPlayerState(s.ball), s.stateOfBall) << s.ball << " " << s.state;
    EXPECT_EQ(Ctrl()->Data().gainList.size(), s.entries);
  }
  // The first entry of 3 already reads true, so the dot goes out only if this call reaches the
  // later one.
  Ctrl()->UpdateGainPlayer(3, true);
  EXPECT_FALSE(Ctrl()->GetShopState());
}

}  // namespace
}  // namespace pawbeat
