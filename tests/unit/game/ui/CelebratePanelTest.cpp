// The result screen on the game's scene: what it shows and records when it opens, the needle's zones and the
// video bonus, and where each button takes the player.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/scene/Transform.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/SongListManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/TrackDataCtrl.h"
#include "game/ui/screens/result/CelebratePanel.h"
#include "game/ui/screens/run/GamePanel.h"
#include "game/ui/screens/run/PausePanel.h"
#include "unit/game/ui/ScreenTestSupport.h"

namespace pawbeat::testing {
namespace {

class CelebratePanelTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Every song can be started from the result screen.
    for (const SongList& song : SongListManager::Instance()->ReadData) SetBeatMap(song.id, PlainBeats(10, 0.5f));
  }
  struct RunEnd {
    int song = kSong;
    int stars = 3;
    int score = 120;
    int gold = 12;
    int endless = 1;
  };
  CelebratePanel* Open(const RunEnd& run) {
    Ball()->ToPalyMp3ID = run.song;
    Ball()->PlayingSongName = SongListManager::Instance()->GetSongName(run.song);
    Ball()->StarCount = run.stars;
    Ball()->PlayingScore = run.score;
    Ball()->PlayingGoldNum = run.gold;
    Ball()->EndlessTimes = run.endless;
    Screens()->OpenPanel(PanelType::CelebratePanel);
    return ViewOf<CelebratePanel>(PanelType::CelebratePanel);
  }
  // The names of the shown children of a group.
  static std::vector<std::string> ShownChildren(engine::Transform* group) {
    std::vector<std::string> names;
    for (int i = 0; i < group->ChildCount(); ++i) {
      if (group->GetChild(i)->GetGameObject()->ActiveSelf())
        names.push_back(group->GetChild(i)->GetGameObject()->Name());
    }
    return names;
  }
  static int NextSongAfter(int song) { return SongListManager::Instance()->GetNextSongByID(song)->id; }
};

TEST_F(CelebratePanelTest, TheRevealShowsOneIconPerStarEarnedInTheGroupOfThePass) {
  struct Case {
    int endless, stars;
    const char* group;
    const char* slot;
  } cases[] = {{1, 0, "StarArr", "cat_js_xing_a"},
               {1, 2, "StarArr", "cat_js_xing_a"},
               {1, 3, "StarArr", "cat_js_xing_a"},
               {2, 1, "CrownArr", "huangguan2"},
               {3, 3, "CupArr", "cap2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + " " + std::to_string(c.stars));
    CelebratePanel* view = Open({.stars = c.stars, .endless = c.endless});
    ASSERT_NE(view, nullptr);
    engine::Transform* group = c.endless == 2 ? view->crownArr : c.endless == 3 ? view->cupArr : view->starArr;
    EXPECT_TRUE(group->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(ShownChildren(group).empty());
    Steps(0.75f);
    EXPECT_EQ(ShownChildren(group).size(), std::min<size_t>(c.stars, 2));
    Steps(2.0f);
    const std::vector<std::string> all = {"1", "2", "3"};
    EXPECT_EQ(ShownChildren(group), std::vector<std::string>(all.begin(), all.begin() + c.stars));
    EXPECT_EQ(view->effect->ActiveSelf(), c.stars > 0);
    auto* slot = view->starNArr->GetChild(0)->GetGameObject()->GetComponent<engine::Image>();
    ASSERT_NE(slot->GetSprite(), nullptr);
    EXPECT_EQ(slot->GetSprite()->name, c.slot);
    Screens()->ClosePanel(PanelType::CelebratePanel);
  }
  // Every sprite and every star sound ("star_" + the icon's name) exists.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(CelebratePanelTest, TheNeedlesZoneSetsTheMultiplierItsHighlightAndTheBonusAndBetweenZonesTheLastOneStays) {
  CelebratePanel* view = Open({.gold = 12});
  ASSERT_NE(view, nullptr);
  struct Case {
    float at;
    const char* times;
    const char* gold;
    int lit;
    float rate;
  } cases[] = {{70, "x2", "12", 4, 80},  {55, "x2", "12", 4, 80},   {40, "x3", "24", 3, 180}, {0, "x5", "48", 2, 280},
               {25, "x5", "48", 2, 280}, {-40, "x3", "24", 1, 180}, {-75, "x2", "12", 0, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    view->curValue = c.at;
    Step(1e-4f);
    EXPECT_EQ(TextOf(PanelType::CelebratePanel, "Times"), c.times);
    EXPECT_EQ(TextOf(PanelType::CelebratePanel, "Gold"), c.gold);
    EXPECT_FLOAT_EQ(view->rotateRate, c.rate);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(view->circle->GetChild(i)->GetGameObject()->GetComponent<engine::Image>()->Enabled(), i == c.lit) << i;
    }
  }
  // It swings back at the ends and keeps swinging while the screen is open.
  view->curValue = 79.9f;
  view->sign = 1.0f;
  Steps(0.1f);
  EXPECT_EQ(view->sign, -1.0f);
  EXPECT_LT(view->curValue, 80.0f);
}

TEST_F(CelebratePanelTest, TheVideoInTheFiveTimesZoneAddsFourTimesTheRunsGoldThenStartsTheNextSong) {
  StartAds();
  UserDataCtrl* user = UserDataCtrl::Instance();
  const int balance = user->GoldNum();
  CelebratePanel* view = Open({.stars = 3, .gold = 12});
  ASSERT_NE(view, nullptr);
  // The needle swings by itself: frames until it stands in the middle zone, its picture turned with it.
  for (int frame = 0; frame < 600 && TextOf(PanelType::CelebratePanel, "Times") != "x5"; ++frame) Step();
  ASSERT_EQ(TextOf(PanelType::CelebratePanel, "Times"), "x5");
  EXPECT_GE(view->curValue, -20.0f);
  EXPECT_LE(view->curValue, 20.0f);
  const float shown = view->lineTrans->LocalEulerAngles().z;
  EXPECT_NEAR(shown > 180.0f ? shown - 360.0f : shown, view->curValue, 1e-3f);
  ASSERT_TRUE(Active(PanelType::CelebratePanel, "VideoBtn"));
  ASSERT_TRUE(Press(PanelType::CelebratePanel, "VideoBtn"));
  EXPECT_TRUE(view->stopState);
  Steps(3.0f);
  EXPECT_EQ(TextOf(PanelType::CelebratePanel, "Times"), "x5");  // frozen while the video plays
  EXPECT_EQ(TextOf(PanelType::CelebratePanel, "Gold"), "48");
  Steps(4.0f);
  EXPECT_EQ(user->GoldNum(), balance + 48);
  EXPECT_FALSE(Screens()->IsPanelShown(PanelType::CelebratePanel));
  EXPECT_EQ(Ball()->ToPalyMp3ID, NextSongAfter(kSong));
  ASSERT_EQ(Tracked("ad_reward_given").size(), 1u);
  EXPECT_EQ(Tracked("ad_reward_given")[0]["type"], "doublecoin");
  auto end = Tracked("level_end");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["get_money"], 48);
}

TEST_F(CelebratePanelTest, OpeningRecordsTheResultAndThreeStarsUnlockTheNextSongWrappingAtTheEnd) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  const int last = SongListManager::Instance()->ReadData.back().id;
  const int first = SongListManager::Instance()->ReadData.front().id;
  struct Case {
    int song, stars;
    int next;
    bool wheel;
    const char* nextLabel;
  } cases[] = {{kSong, 2, kSong, false, "RETRY"}, {last, 3, first, true, "NEXT SONG"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    CelebratePanel* view = Open({.song = c.song, .stars = c.stars, .score = 77});
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Active(PanelType::CelebratePanel, "NewRecord"));  // a first play always beats "none"
    EXPECT_EQ(user->GetSongScore(c.song), 77);
    EXPECT_EQ(user->GetSongStar(c.song), c.stars);
    EXPECT_EQ(view->nextSongId, c.next);
    EXPECT_EQ(Active(PanelType::CelebratePanel, "CircleBG"), c.wheel);
    EXPECT_EQ(view->songList->SizeDelta().y, c.wheel ? 491.0f : 800.0f);
    EXPECT_EQ(TextOf(PanelType::CelebratePanel, "Score"), "77");
    Steps(0.5f);  // the needle moves the bonus only while its wheel is offered
    EXPECT_EQ(TextOf(PanelType::CelebratePanel, "Gold"), c.wheel ? std::to_string(12 * view->intTime) : "12");
    if (c.stars == 3) {
      EXPECT_TRUE(user->HasSong(c.next));
    }
    // The next song is the one "NoBtn" plays: the same song again when it fell short of three stars, and then
    // the button says "RETRY".
    engine::Transform* label = view->panelContainer->Get<engine::GameObject>("NoBtn")->GetTransform()->Find("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetGameObject()->GetComponent<engine::Text>()->GetText(), c.nextLabel);
    ASSERT_TRUE(Press(PanelType::CelebratePanel, "NoBtn"));
    EXPECT_EQ(Ball()->ToPalyMp3ID, c.next);
    EXPECT_FALSE(Screens()->IsPanelShown(PanelType::CelebratePanel));
  }
  // The same score again is no new record; the locked songs are listed.
  Open({.song = kSong, .stars = 2, .score = 77});
  EXPECT_FALSE(Active(PanelType::CelebratePanel, "NewRecord"));
  EXPECT_EQ(ViewOf<CelebratePanel>(PanelType::CelebratePanel)->songItems.size(),
            SongListManager::Instance()->GetUnlockSongArr().size());
  EXPECT_EQ(Tracked("enter_overpage").size(), 3u);
  EXPECT_EQ(Tracked("level_end").size(), 2u);
}

TEST_F(CelebratePanelTest, AfterThreeStarsTheSavedRecordHoldsTheNextSongUnlockedAndTheListNoLongerOffersIt) {
  const int next = NextSongAfter(kSong);
  ASSERT_FALSE(UserDataCtrl::Instance()->HasSong(next));
  // The progress file as the next start would read it: song id -> (star, score, lockType), and the entry count.
  auto saved = [] {
    std::ifstream in(engine::PersistentFolder::Path() + "/json/userData.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::map<int, std::vector<int>> songs;
    size_t entries = 0;
    const nlohmann::json record = nlohmann::json::parse(text);
    for (const auto& song : record["songList"]) {
      songs[song["songID"].get<int>()] = {song["star"].get<int>(), song["score"].get<int>(),
                                          song["lockType"].get<int>()};
      ++entries;
    }
    return std::make_pair(songs, entries);
  };
  for (int opening = 1; opening <= 2; ++opening) {  // a second three-star result adds no second entry
    SCOPED_TRACE(opening);
    CelebratePanel* view = Open({.song = kSong, .stars = 3, .score = 90});
    ASSERT_NE(view, nullptr);
    const auto [songs, entries] = saved();
    EXPECT_EQ(songs.at(kSong), (std::vector<int>{3, 90, 1}));  // the starting song keeps its unlock
    EXPECT_EQ(songs.at(next), (std::vector<int>{0, 0, 1}));    // unlocked, not played yet
    EXPECT_EQ(entries, 2u);
    for (const auto& item : view->songItems) EXPECT_NE(item->SongID, next);
    Screens()->ClosePanel(PanelType::CelebratePanel);
  }
  EXPECT_EQ(Tracked("unlock_song").size(), 2u);
}

TEST_F(CelebratePanelTest, ADailyRunIsNotRecordedOffersTheReplayAndStillUnlocksAfterThreeStars) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  // The stored 500 is below the daily run's 900, so an unchanged score proves that the run was not
  // recorded rather than merely beaten.
  user->UpdateSongData(kSong, 3, 500);
  PanelLinks::DailyState = true;
  CelebratePanel* view = Open({.song = kSong, .stars = 1, .score = 900});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(user->GetSongScore(kSong), 500);
  EXPECT_EQ(user->GetSongStar(kSong), 3);
  EXPECT_TRUE(Active(PanelType::CelebratePanel, "ReplayBtn"));
  EXPECT_FALSE(Active(PanelType::CelebratePanel, "NoBtn"));
  EXPECT_FALSE(Active(PanelType::CelebratePanel, "RestartBtn"));
  // The unlock follows the three stars already stored for the song, since this run earned just
  // one.
  EXPECT_EQ(view->nextSongId, NextSongAfter(kSong));
  EXPECT_TRUE(user->HasSong(NextSongAfter(kSong)));

  // The song list: the flag is cleared and the song list will start from the next song.
  ASSERT_TRUE(Press(PanelType::CelebratePanel, "CloseBtn"));
  EXPECT_FALSE(PanelLinks::DailyState);
  EXPECT_EQ(Ball()->ToPalyMp3ID, NextSongAfter(kSong));
  EXPECT_FALSE(Screens()->IsPanelShown(PanelType::CelebratePanel));
}

TEST_F(CelebratePanelTest, ALockedSongPlayedForAVideoSettlesTheFinishedRunsRecordBeforeStartingTheNewSong) {
  StartAds();
  TrackDataCtrl::Instance()->UpdateSongName(SongListManager::Instance()->GetSongName(kSong), "normal");
  CelebratePanel* view = Open({.song = kSong, .stars = 2});
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(view->songItems.empty());
  SongItem* item = view->songItems.front().get();
  const int locked = item->SongID;
  ASSERT_FALSE(UserDataCtrl::Instance()->HasSong(locked));
  auto* play = item->itemObj->GetComponent<PanelContainer>()->Get<engine::Button>("PlayVideoBtn");
  ASSERT_TRUE(play && play->Press());
  Steps(6.0f);
  EXPECT_TRUE(UserDataCtrl::Instance()->HasSong(locked));
  EXPECT_EQ(Ball()->ToPalyMp3ID, locked);
  EXPECT_EQ(GamePanel::EnterType, "ad");
  // The finished run is reported under its own song, once.
  auto end = Tracked("level_end");
  // By now the ball points at the unlocked song, so finding the old name shows that the report was
  // filled from the finished run.
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["songname"], SongListManager::Instance()->GetSongName(kSong));
}

TEST_F(CelebratePanelTest, ARunQuitFromThePauseScreenIsReportedAsQuitWhetherOrNotTheResultScreenExistedYet) {
  // The first quit comes before the result screen was ever made; its restart button starts the second run.
  Ctrl()->GameReady(kSong, 1, {}, false);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(RunUntil([&] { return Ctrl()->GameState() == GameState::GameRunning; }, 5.0f));
    Steps(1.0f);
    Ctrl()->UpdateGameState(GameState::GamePause);
    Screens()->OpenPanel(PanelType::PausePanel);
    ASSERT_TRUE(Press(PanelType::PausePanel, "CloseBtn"));
    ASSERT_TRUE(RunUntil([&] { return Screens()->IsPanelShown(PanelType::CelebratePanel); }, 10.0f));
    ASSERT_TRUE(Press(PanelType::CelebratePanel, "RestartBtn"));
    auto end = Tracked("level_end");
    ASSERT_EQ(end.size(), static_cast<size_t>(run));
    EXPECT_TRUE(end.back()["is_quit"].get<bool>());
  }
}

}  // namespace
}  // namespace pawbeat::testing
