// The daily challenge on the game's scene: what the food of the day opens and pays, the two presses of the last
// chest, the song drawn for the level, the day rolling over while the screen is open (once, however many screens
// keep a copy of the reset time), and the play button starting the endless daily run.

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/config/DailyListManager.h"
#include "game/config/SongListManager.h"
#include "game/core/PanelLinks.h"
#include "game/progress/ProgressClock.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/screens/daily/DailyPanel.h"
#include "game/ui/screens/run/GamePanel.h"
#include "game/ui/screens/songs/SongPanel.h"
#include "unit/game/ui/ScreenTestSupport.h"

namespace pawbeat::testing {
namespace {

class DailyPanelTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (const SongList& song : SongListManager::Instance()->ReadData) SetBeatMap(song.id, PlainBeats(12, 0.5f));
    ProgressClock::SetNowLocal(2026, 12, 23, 12, 0, 0);
    UserDataCtrl* user = User();
    user->UpdateNewPlayer();
    user->UpdateTotalGameNum();
    user->UpdateTotalGameNum();
    user->UpdateDailyTime();  // today's day, as the first screen to poll it would make it
    Ball()->ToPalyMp3ID = kSong;
  }
  void TearDown() override {
    ProgressClock::Reset();
    ScreenTest::TearDown();
  }
  static UserDataCtrl* User() { return UserDataCtrl::Instance(); }
  DailyPanel* Open() {
    Screens()->OpenPanel(PanelType::DailyPanel);
    return ViewOf<DailyPanel>(PanelType::DailyPanel);
  }
  // The bar fills in 1 s, the coins leave 0.5 s later and land within another second.
  void Settle() { Steps(3.0f); }
  static int States() {
    int packed = 0;
    for (int i = 0; i < 3; ++i) packed = packed * 10 + User()->GetDailyDataByIndex(i).lockState;
    return packed;
  }
  static int Portions(DailyPanel* view) {
    int shown = 0;
    for (engine::GameObject* portion : view->foodObjArr) shown += portion && portion->ActiveSelf() ? 1 : 0;
    return shown;
  }
};

TEST_F(DailyPanelTest, TheDaysFoodOpensAndPaysTheChests) {
  // Level 1 pays 50 for the first chest and 100 for the second.
  struct Case {
    int food;
    const char* bubble;
    int paid;
    int states;  // chest states after the payout, as digits
    bool claim, play, close;
    int portions;
  } cases[] = {
      {4, "I'm not full yet~(\u2565\ufe4f\u2565)", 0, 0, false, true, true, 0},
      {5, "I'm not full yet~(\u2565\ufe4f\u2565)", 50, 200, false, true, true, 1},
      {12, "I'm not full yet~(\u2565\ufe4f\u2565)", 150, 220, false, true, true, 2},
      {20, "I'm full now~(*^\u25bd^*)", 150, 221, true, false, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.food);
    User()->RefreshDailyData();
    User()->UpdateCakeNum(c.food - User()->CakeNum());
    const int gold = User()->GoldNum();
    DailyPanel* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TextOf(PanelType::DailyPanel, "DailylogText"), c.bubble);
    // The chests are claimed and their gold credited in one save; only the counter waits for the coins.
    EXPECT_EQ(User()->GoldNum(), gold + c.paid);
    EXPECT_EQ(TextOf(PanelType::DailyPanel, "GoldNum"), std::to_string(gold));
    Settle();
    EXPECT_EQ(User()->GoldNum(), gold + c.paid);
    EXPECT_EQ(TextOf(PanelType::DailyPanel, "GoldNum"), std::to_string(gold + c.paid));
    EXPECT_EQ(States(), c.states);
    EXPECT_FLOAT_EQ(view->Pro->FillAmount(), std::min(1.0f, c.food / 20.0f));
    for (int i = 0; i < 3; ++i) {
      const int state = c.states / (i == 0 ? 100 : i == 1 ? 10 : 1) % 10;
      EXPECT_EQ(view->dailyItemArr[i]->Mask->ActiveSelf(), i == 2 ? state != 0 : state == 2) << "chest " << i;
    }
    EXPECT_EQ(Active(PanelType::DailyPanel, "ClaimBtn"), c.claim);
    EXPECT_EQ(Active(PanelType::DailyPanel, "PlayBtn"), c.play);
    EXPECT_EQ(Active(PanelType::DailyPanel, "CloseBtn"), c.close);
    EXPECT_TRUE(Active(PanelType::DailyPanel, "RedPoint"));
    EXPECT_EQ(Portions(view), c.portions);
    if (c.food >= 20) {
      EXPECT_EQ(TextOf(PanelType::DailyPanel, "DailylogText"), "Here's a gift for you ~");
    }
    // Opening again pays nothing more.
    Screens()->ClosePanel(PanelType::DailyPanel);
    Open();
    Settle();
    EXPECT_EQ(User()->GoldNum(), gold + c.paid);
    Screens()->ClosePanel(PanelType::DailyPanel);
  }
  EXPECT_EQ(Tracked("enter_daily_challenge").size(), 8u);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(DailyPanelTest, TheBowlStandsBesideTheCatOnlyWhileTheScreenIsOpen) {
  DailyPanel* view = Open();
  ASSERT_NE(view->foodObj, nullptr);
  engine::Transform* bowl = view->foodObj->GetTransform();
  EXPECT_EQ(view->foodObj->Name(), "Cat_pen");
  EXPECT_EQ(bowl->Parent(), Ball()->player->playerTrans);
  EXPECT_EQ(bowl->LocalPosition(), view->foodPos);
  EXPECT_EQ(bowl->LocalScale(), glm::vec3(0.8f));
  EXPECT_EQ(view->foodObj->Layer(), 8);
  EXPECT_EQ(bowl->ChildCount(), 4);
  for (engine::GameObject* portion : view->foodObjArr) ASSERT_NE(portion, nullptr);
  Screens()->ClosePanel(PanelType::DailyPanel);
  EXPECT_EQ(view->foodObj, nullptr);
  EXPECT_EQ(Ball()->player->playerTrans->Find("Cat_pen"), nullptr);
}

TEST_F(DailyPanelTest, TheLastChestIsClaimedByTwoPressesForGoldOrABall) {
  struct Case {
    int level;
    const char* sprite;
    int gold, ball;
  } cases[] = {{1, "meiri_jinbi", 150, 0}, {3, "14", 0, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    while (User()->DailyIndex() < c.level) {
      User()->UpdateDailyData(2, 2);
      User()->UpdateDailyTime();
    }
    User()->UpdateCakeNum(20 - User()->CakeNum());
    DailyPanel* view = Open();
    Settle();
    const int gold = User()->GoldNum();
    ASSERT_TRUE(Press(PanelType::DailyPanel, "ClaimBtn"));
    EXPECT_TRUE(Active(PanelType::DailyPanel, "Reward"));
    EXPECT_FALSE(Active(PanelType::DailyPanel, "DailyBG"));
    EXPECT_EQ(view->RewardImage->GetSprite()->name, c.sprite);
    EXPECT_EQ(Active(PanelType::DailyPanel, "GoldTrans"), c.ball == 0);
    if (c.ball == 0) {
      EXPECT_EQ(TextOf(PanelType::DailyPanel, "Count"), "X150");
    }
    EXPECT_EQ(User()->DailyPointState(), 1);

    ASSERT_TRUE(Press(PanelType::DailyPanel, "ClaimBtn"));
    EXPECT_EQ(User()->DailyPointState(), 2);
    Press(PanelType::DailyPanel, "ClaimBtn");  // a third press while the coins fly pays nothing
    Settle();
    EXPECT_EQ(User()->GoldNum(), gold + c.gold);
    EXPECT_FALSE(Screens()->IsPanelShown(PanelType::DailyPanel));
    if (c.ball != 0) {
      EXPECT_EQ(User()->PlayerID(), c.ball);
      EXPECT_TRUE(User()->GainedPlayer(c.ball));
    }
    // The day is done.
    Open();
    EXPECT_EQ(TextOf(PanelType::DailyPanel, "DailylogText"), "See you tomorrow~");
    Settle();
    EXPECT_EQ(TextOf(PanelType::DailyPanel, "DailylogText"), "See you tomorrow~");
    EXPECT_FALSE(Active(PanelType::DailyPanel, "PlayBtn"));
    EXPECT_FALSE(Active(PanelType::DailyPanel, "RedPoint"));
    EXPECT_TRUE(Active(PanelType::DailyPanel, "CloseBtn"));
    Screens()->ClosePanel(PanelType::DailyPanel);
  }
  // The test's ball models stop short of ball 14: it stands in as a sphere.
  for (const std::string& line : log.Errors())
    EXPECT_NE(line.find("no ball model at Prefab/Player/Cat14"), std::string::npos) << line;
}

TEST_F(DailyPanelTest, TheSongOfTheDayIsDrawnOnceForTheLevel) {
  for (int level = 1; level <= 7; ++level) {
    SCOPED_TRACE(level);
    ASSERT_EQ(User()->DailyIndex(), level);
    Open();
    const int song = User()->DailySongID();
    const SongList* drawn = SongListManager::Instance()->GetSongByID(song);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->difficult, DailyPanel::DifficultyOfLevel(level));
    EXPECT_NE(song, Ball()->ToPalyMp3ID);
    Screens()->ClosePanel(PanelType::DailyPanel);
    Open();  // no food yet, and still the same song
    EXPECT_EQ(User()->DailySongID(), song);
    Screens()->ClosePanel(PanelType::DailyPanel);
    User()->UpdateDailyData(2, 2);
    User()->UpdateDailyTime();
  }
  EXPECT_EQ(DailyPanel::DifficultyOfLevel(2), "hard");
  EXPECT_EQ(DailyPanel::DifficultyOfLevel(5), "expert");
}

TEST_F(DailyPanelTest, MidnightRollsTheDayOverOnceWhileTheScreenIsOpen) {
  ProgressClock::SetNowLocal(2026, 12, 23, 23, 59, 58);
  User()->UpdateCakeNum(20);
  DailyPanel* view = Open();
  Settle();
  ASSERT_TRUE(Press(PanelType::DailyPanel, "ClaimBtn"));
  ASSERT_TRUE(Press(PanelType::DailyPanel, "ClaimBtn"));
  Settle();
  Open();
  const int yesterday = User()->DailySongID();
  Step();
  EXPECT_EQ(TextOf(PanelType::DailyPanel, "EndTime"), "Ends in 00:00:02");

  ProgressClock::SetNowLocal(2026, 12, 24, 0, 0, 1);
  Step();
  EXPECT_EQ(User()->CakeNum(), 0);
  EXPECT_EQ(User()->DailyIndex(), 2);  // yesterday's last chest was claimed
  EXPECT_EQ(States(), 0);
  EXPECT_NE(User()->DailySongID(), 0);
  EXPECT_EQ(SongListManager::Instance()->GetSongByID(User()->DailySongID())->difficult, "hard");
  EXPECT_NE(User()->DailySongID(), yesterday);
  EXPECT_EQ(TextOf(PanelType::DailyPanel, "DailylogText"), "I'm so hungry");
  EXPECT_TRUE(Active(PanelType::DailyPanel, "PlayBtn"));
  Step();
  EXPECT_EQ(TextOf(PanelType::DailyPanel, "EndTime"), "Ends in 23:59:59");
  EXPECT_EQ(view->nextDateTime, LocalDateTime::FromCivil(2026, 12, 25));

  // The next midnight: another screen rolls the day over first, a run adds food; this screen's copy then passes
  // and it only catches up, keeping the food and the song.
  ProgressClock::SetNowLocal(2026, 12, 25, 0, 0, 2);
  User()->UpdateDailyTime();
  User()->UpdateDailySongId(1002);
  User()->UpdateCakeNum(7);
  Step();
  EXPECT_EQ(User()->CakeNum(), 7);
  EXPECT_EQ(User()->DailySongID(), 1002);
  EXPECT_EQ(view->nextDateTime, LocalDateTime::FromCivil(2026, 12, 26));
  EXPECT_EQ(TextOf(PanelType::DailyPanel, "DailylogText"), "I'm not full yet~(\u2565\ufe4f\u2565)");
}

TEST_F(DailyPanelTest, WithTheSongListOpenTooTheDayRollsOverOnce) {
  // Both screens poll their own copy of the reset time; whichever polls second must not clear the day the first
  // one began (the daily screen draws the new day's song as it rolls over, so a second rollover would drop it).
  ProgressClock::SetNowLocal(2026, 12, 23, 23, 59, 59);
  User()->UpdateCakeNum(20);
  Open();
  Settle();
  ASSERT_TRUE(Press(PanelType::DailyPanel, "ClaimBtn"));
  ASSERT_TRUE(Press(PanelType::DailyPanel, "ClaimBtn"));
  Settle();
  Open();
  Screens()->OpenPanel(PanelType::SongPanel);
  ASSERT_TRUE(Screens()->IsPanelShown(PanelType::SongPanel));
  ASSERT_TRUE(Screens()->IsPanelShown(PanelType::DailyPanel));
  ProgressClock::SetNowLocal(2026, 12, 24, 0, 0, 1);
  Steps(0.5f);
  EXPECT_EQ(User()->DailyIndex(), 2);
  EXPECT_NE(User()->DailySongID(), 0);
  EXPECT_EQ(SongListManager::Instance()->GetSongByID(User()->DailySongID())->difficult, "hard");
  EXPECT_EQ(ViewOf<SongPanel>(PanelType::SongPanel)->nextDateTime, LocalDateTime::FromCivil(2026, 12, 25));
  EXPECT_EQ(ViewOf<DailyPanel>(PanelType::DailyPanel)->nextDateTime, LocalDateTime::FromCivil(2026, 12, 25));
}

TEST_F(DailyPanelTest, ANewDaysFirstOpeningRollsTheDayOverBeforeReadingIt) {
  // Yesterday's challenge done (chests 50 + 100 + 150 paid), and no screen open at midnight: whichever screen
  // opens first today must raise the level and start the day empty, paying nothing again.
  enum class Route { DailyButton, SongListByItself };
  for (Route route : {Route::DailyButton, Route::SongListByItself}) {
    SCOPED_TRACE(static_cast<int>(route));
    ProgressClock::SetNowLocal(2026, 12, 23, 12, 0, 0);
    User()->UpdateDailyTime();
    const int level = User()->DailyIndex();
    User()->UpdateCakeNum(20 - User()->CakeNum());
    const int before = User()->GoldNum();
    Open();
    Settle();
    ASSERT_TRUE(Press(PanelType::DailyPanel, "ClaimBtn"));
    ASSERT_TRUE(Press(PanelType::DailyPanel, "ClaimBtn"));
    Settle();
    ASSERT_FALSE(Screens()->IsPanelShown(PanelType::DailyPanel));
    const int gold = User()->GoldNum();
    const DailyList* row = DailyListManager::Instance()->GetDailyListById(level);
    ASSERT_EQ(gold, before + row->num1 + row->num2 + row->num3);

    ProgressClock::SetNowLocal(2026, 12, 24, 9, 0, 0);
    if (route == Route::DailyButton) {
      Open();
    } else {
      User()->UpdateSignTime();  // signed in from the home screen already: the automatic slot is the daily one
      Screens()->OpenPanel(PanelType::SongPanel);
    }
    ASSERT_TRUE(Screens()->IsPanelShown(PanelType::DailyPanel));
    Settle();
    EXPECT_EQ(User()->GoldNum(), gold);
    EXPECT_EQ(User()->DailyIndex(), level + 1);
    EXPECT_EQ(States(), 0);
    EXPECT_EQ(User()->CakeNum(), 0);
    ASSERT_NE(SongListManager::Instance()->GetSongByID(User()->DailySongID()), nullptr);
    EXPECT_EQ(SongListManager::Instance()->GetSongByID(User()->DailySongID())->difficult,
              DailyPanel::DifficultyOfLevel(level + 1));
    EXPECT_EQ(TextOf(PanelType::DailyPanel, "DailylogText"), "I'm so hungry");
    EXPECT_TRUE(Active(PanelType::DailyPanel, "PlayBtn"));
    EXPECT_TRUE(Active(PanelType::DailyPanel, "RedPoint"));
    if (route == Route::SongListByItself) {
      EXPECT_TRUE(Active(PanelType::SongPanel, "DailyPoint"));
    }
    Screens()->ClosePanel(PanelType::DailyPanel);
    Screens()->ClosePanel(PanelType::SongPanel);
  }
}

TEST_F(DailyPanelTest, PlayStartsTheEndlessDailyRunOfTheDaysSong) {
  Open();
  const int song = User()->DailySongID();
  ASSERT_TRUE(Press(PanelType::DailyPanel, "PlayBtn"));
  EXPECT_FALSE(Screens()->IsPanelShown(PanelType::DailyPanel));
  EXPECT_TRUE(DailyPanel::DailyState);
  EXPECT_TRUE(PanelLinks::DailyState);
  EXPECT_EQ(GamePanel::EnterType, "daily_challenge");
  EXPECT_TRUE(RunUntil([this] { return Opened(PanelType::GamePanel); }, 2.0f));
  EXPECT_EQ(Ball()->ToPalyMp3ID, song);
  EXPECT_TRUE(Ball()->IsEndless);
  DailyPanel::DailyState = false;
  EXPECT_FALSE(PanelLinks::DailyState);
}

}  // namespace
}  // namespace pawbeat::testing
