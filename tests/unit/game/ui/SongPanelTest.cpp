// The song list on the game's scene: which rows each tab lists, made as they come into view, and how a row shows a
// song's state, the tabs, previews (an interrupted one goes back to idle), unlocking by video, the screens that
// open by themselves, the daily countdown and its rollover, and the sign-in gold.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <tuple>

#include "engine/scene/Transform.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/config/SongListManager.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/mysongs/MySongs.h"
#include "game/net/WebRequestManager.h"
#include "game/presentation/AudioManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/ClaimGoldRoute.h"
#include "game/ui/ScreenLanguage.h"
#include "game/ui/SpriteWords.h"
#include "game/ui/screens/run/GamePanel.h"
#include "game/ui/screens/songs/SongLogic.h"
#include "game/ui/screens/songs/SongPanel.h"
#include "game/ui/screens/songs/SongRows.h"
#include "unit/game/ui/ScreenTestSupport.h"

namespace pawbeat::testing {
namespace {

// Previews wait until the test answers them, the way the download queue answers: a cancel is an empty text too.
class HeldSongs final : public SongAudioSource {
 public:
  struct Request {
    int id;
    ProgressBack progress;
    SuccessBack success;
    FailBack fail;
  };
  void DownLoadSongByID(int songID, ProgressBack progress, SuccessBack success, FailBack fail, bool) override {
    requests.push_back({songID, progress, success, fail});
  }
  void Succeed(size_t index) {
    Request& r = requests.at(index);
    r.success(r.id, engine::AudioClip::FromSamples(std::vector<int16_t>(2000), 1000, 2, "preview"));
  }
  void Cancel(size_t index) { requests.at(index).fail(std::string()); }
  std::vector<Request> requests;
};

class SongPanelTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    UIPanelManager::InstallLinks();
    ProgressClock::SetNowLocal(2026, 3, 10, 12, 0, 0);
    for (const SongList& song : SongListManager::Instance()->ReadData) SetBeatMap(song.id, PlainBeats(10, 0.5f));
  }
  void TearDown() override {
    SongAudioSource::Install(nullptr);
    ProgressClock::Reset();
    ScreenTest::TearDown();
  }

  SongPanel* OpenList() {
    Screens()->OpenPanel(PanelType::SongPanel);
    return ViewOf<SongPanel>(PanelType::SongPanel);
  }
  static bool Shown(engine::Component* widget) { return widget && widget->GetGameObject()->ActiveSelf(); }
  static std::vector<int> Ids(const std::vector<std::unique_ptr<SongItem>>& list) {
    std::vector<int> ids;
    for (auto& item : list) ids.push_back(item->SongID);
    return ids;
  }
  static std::vector<int> IdsLabelled(const char* label) {
    std::vector<int> ids;
    for (const SongList& song : SongListManager::Instance()->ReadData) {
      if (label == nullptr || song.label == label) ids.push_back(song.id);
    }
    return ids;
  }
  static SongItem* Row(SongPanel* view, int id) {
    for (auto& item : view->allItemList) {
      if (item->SongID == id) return item.get();
    }
    return nullptr;
  }
  // "idle", "loading" or "playing", as the row shows its preview.
  static std::string Preview(SongItem* row) {
    if (Shown(row->pauseAuditionBtn) && !Shown(row->playAuditionBtn) && !Shown(row->mask)) return "playing";
    if (Shown(row->playAuditionBtn) && !Shown(row->pauseAuditionBtn)) return Shown(row->mask) ? "loading" : "idle";
    return "mixed";
  }
};

TEST_F(SongPanelTest, EveryTabListsItsSongsOnceBuiltAndMySongsIsEmptyWithoutMp3s) {
  SongPanel* view = OpenList();
  ASSERT_NE(view, nullptr);
  // The first opening makes the rows in view, top first, and lays the list out for every song.
  const std::vector<int> all = IdsLabelled(nullptr);
  const std::vector<int> first = Ids(view->allItemList);
  ASSERT_FALSE(first.empty());
  EXPECT_LT(first.size(), all.size());
  EXPECT_EQ(first, std::vector<int>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(first.size())));
  const float height = view->allContent->SizeDelta().y;
  // The rest come a few a frame while the list is shown.
  Steps(2.0f);
  EXPECT_EQ(Ids(view->allItemList), all);
  EXPECT_EQ(Ids(view->hotItemList), IdsLabelled("hot"));
  EXPECT_EQ(Ids(view->popItemList), IdsLabelled("new"));
  EXPECT_TRUE(view->myItemList.empty());
  EXPECT_EQ(view->mySongsHint->GetText(), "Drop an MP3 on the window to play it here.");
  EXPECT_EQ(view->allContent->SizeDelta().y, height);
  EXPECT_EQ(view->mySongsContent->GetTransform()->ChildCount(), 0);
  EXPECT_EQ(view->hotContent->GetTransform()->ChildCount(), static_cast<int>(IdsLabelled("hot").size()));
  // Later openings reuse the rows.
  SongItem* top = view->allItemList.front().get();
  Screens()->ClosePanel(PanelType::SongPanel);
  OpenList();
  EXPECT_EQ(view->allItemList.front().get(), top);
  EXPECT_EQ(view->allContent->GetTransform()->ChildCount(), static_cast<int>(all.size()));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});  // every widget and sprite the rows ask for exists
}

TEST_F(SongPanelTest, RowsScrolledIntoViewAreMadeInThatFrameInTheirPlaceAndOrder) {
  SongPanel* view = OpenList();
  ASSERT_NE(view, nullptr);
  const std::vector<int> all = IdsLabelled(nullptr);
  const float slot =
      view->allItemList.front()->itemObj->GetComponent<engine::RectTransform>()->SizeDelta().y + SongRows::kRowGap;
  EXPECT_EQ(view->allContent->SizeDelta().y, SongRows::kTopPadding + slot * static_cast<float>(all.size()));
  // Straight to the end of the list, as a fling would: its last rows are there before the frame is drawn.
  const float end = view->allContent->SizeDelta().y - view->allViewport->Size().y;
  view->allContent->SetAnchoredPosition({0.0f, end});
  Step();
  SongItem* last = view->allItemList.back().get();
  ASSERT_EQ(last->SongID, all.back());
  const float lastTop = SongRows::kTopPadding + slot * static_cast<float>(all.size() - 1);
  auto* rect = last->itemObj->GetComponent<engine::RectTransform>();
  EXPECT_EQ(rect->AnchoredPosition().y, -lastTop - rect->SizeDelta().y * 0.5f);
  // Rows and children stay in the songs' order, whichever were made first.
  std::vector<int> listed;
  for (int i = 0; i < view->allContent->GetTransform()->ChildCount(); ++i) {
    listed.push_back(std::stoi(view->allContent->GetTransform()->GetChild(i)->GetGameObject()->Name().substr(4)));
  }
  EXPECT_EQ(listed, Ids(view->allItemList));
  std::vector<int> sorted = listed;
  std::sort(sorted.begin(), sorted.end(),
            [&](int a, int b) { return std::find(all.begin(), all.end(), a) < std::find(all.begin(), all.end(), b); });
  EXPECT_EQ(listed, sorted);
  EXPECT_LT(listed.size(), all.size());  // the middle of the list is still to come
}

// A language chosen in the settings opened over the list re-texts its rows at once: the formatted score and the
// words on the badge sprite.
TEST_F(SongPanelTest, ALanguageChosenOverTheListReTextsItsRowsAtOnce) {
  const std::vector<int> hot = IdsLabelled("hot");
  ASSERT_FALSE(hot.empty());
  UserDataCtrl::Instance()->AddSongData(hot[0]);
  UserDataCtrl::Instance()->UpdateSongData(hot[0], 2, 480);
  SongItem* row = Row(OpenList(), hot[0]);
  ASSERT_NE(row, nullptr);
  engine::Text* badge = SpriteWords(row->label);
  ASSERT_NE(badge, nullptr);
  Screens()->OpenPanel(PanelType::SettingPanel);
  for (const auto& [language, score, words] :
       {std::tuple{"en", "Score 480", "HOT"}, {"zh-Hans", "得分 480", "热门"}, {"en", "Score 480", "HOT"}}) {
    ScreenLanguage::Choose(language);
    EXPECT_EQ(row->score->GetText(), score) << language;
    EXPECT_EQ(badge->GetText(), words) << language;
  }
}

TEST_F(SongPanelTest, ARowShowsTheWayToPlayAndTheBestResultOfItsSong) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  const std::vector<int> ids = IdsLabelled(nullptr);
  user->AddSongData(ids[1]);
  user->UpdateSongData(ids[1], 2, 480);  // unlocked, two stars
  user->RecordeSongID(ids[1]);
  user->AddSongData(ids[2]);            // unlocked, never played
  user->UpdateSongData(ids[3], 1, 90);  // recorded without unlocking
  user->AddSongData(ids[0]);
  user->RecordeSongID(ids[0]);  // the last song played
  struct Case {
    int id;
    bool cont, play, video, lock, score;
    std::string scoreText;
  } cases[] = {{ids[0], true, false, false, false, true, "Score 0"},
               {ids[1], false, true, false, false, true, "Score 480"},
               {ids[2], false, true, false, false, true, "Score 0"},
               {ids[3], false, false, true, false, true, "Score 90"},
               {ids[4], false, false, true, true, false, ""}};
  SongPanel* view = OpenList();
  ASSERT_NE(view, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SongItem* row = Row(view, c.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Shown(row->continueBtn), c.cont);
    EXPECT_EQ(Shown(row->playBtn), c.play);
    EXPECT_EQ(Shown(row->playVideoBtn), c.video);
    EXPECT_EQ(row->lockObj->ActiveSelf(), c.lock);
    EXPECT_EQ(row->scoreBG->ActiveSelf(), c.score);
    if (c.score) {
      EXPECT_EQ(row->score->GetText(), c.scoreText);
    }
  }
  Steps(2.0f);  // every row made
  SongItem* two = Row(view, ids[1]);
  std::vector<std::string> stars;
  for (engine::Image* star : two->starArr) stars.push_back(star->GetSprite()->name);
  EXPECT_EQ(stars, (std::vector<std::string>{"star2", "star2", "star1"}));
  // Badges follow the table: the label's sprite, and the level's sprite and word.
  for (auto& item : view->allItemList) {
    const SongList* song = SongListManager::Instance()->GetSongByID(item->SongID);
    SCOPED_TRACE(song->name);
    EXPECT_EQ(Shown(item->label), !song->label.empty());
    if (!song->label.empty()) {
      EXPECT_EQ(item->label->GetSprite()->name, song->label);
    }
    EXPECT_EQ(Shown(item->lvText), !song->difficult.empty());
    const std::string word = song->difficult == "hard" ? "Hard" : song->difficult == "expert" ? "Expert" : "";
    if (!word.empty()) {
      EXPECT_EQ(item->lvText->GetText(), word);
    }
    EXPECT_EQ(item->icon->GetSprite()->name, song->icon);
  }
}

TEST_F(SongPanelTest, ATabSwitchesTheScrollViewAndPressingTheSelectedTabChangesNothing) {
  SongPanel* view = OpenList();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->songList->Content(), view->allContent);
  ASSERT_TRUE(Press(PanelType::SongPanel, "HotBtn"));
  EXPECT_EQ(view->btnType, PanelBtnType::SongPanel_HotBtn);
  EXPECT_EQ(view->songList->Content(), view->hotContent);
  EXPECT_EQ(view->songList->Viewport(), view->hotViewport);
  EXPECT_TRUE(view->hotViewport->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(view->allViewport->GetGameObject()->ActiveSelf());
  EXPECT_EQ(view->hotText->Color(), glm::vec4(1.0f));
  EXPECT_EQ(view->allText->Color(), view->textColor);
  ASSERT_TRUE(Press(PanelType::SongPanel, "HotBtn"));
  EXPECT_EQ(view->songList->Content(), view->hotContent);
  ASSERT_TRUE(Press(PanelType::SongPanel, "MySongsBtn"));
  EXPECT_EQ(view->songList->Content(), view->mySongsContent);
  EXPECT_EQ(view->mySongsText->Color(), glm::vec4(1.0f));
}

TEST_F(SongPanelTest, APreviewCutShortByAnotherRowsPreviewGoesBackToIdle) {
  HeldSongs held;
  WebRequestManager::Instance();  // made first: it installs itself as the source of songs
  SongAudioSource::Install(&held);
  SongPanel* view = OpenList();
  ASSERT_NE(view, nullptr);
  SongItem* a = view->allItemList[0].get();
  SongItem* b = view->allItemList[1].get();

  // A plays, then B starts: A is idle at once.
  ASSERT_TRUE(a->playAuditionBtn->Press());
  EXPECT_EQ(Preview(a), "idle");  // no progress reported yet: the spinner shows with the first report
  held.requests[0].progress(0.5f);
  EXPECT_EQ(Preview(a), "loading");
  held.Succeed(0);
  EXPECT_EQ(Preview(a), "playing");
  ASSERT_TRUE(b->playAuditionBtn->Press());
  EXPECT_EQ(Preview(a), "idle");

  // B is still loading when C starts: B's download is cancelled (an empty text, as a success reads) and B must
  // not claim the music, which is C's.
  SongItem* c = view->allItemList[2].get();
  held.requests[1].progress(0.2f);
  EXPECT_EQ(Preview(b), "loading");
  ASSERT_TRUE(c->playAuditionBtn->Press());
  held.Cancel(1);
  EXPECT_EQ(Preview(b), "idle");
  EXPECT_FALSE(b->auditionState);
  held.Succeed(2);
  EXPECT_EQ(Preview(c), "playing");
  EXPECT_EQ(Preview(b), "idle");
  EXPECT_EQ(Preview(a), "idle");
  a = c;

  // Pause: idle, music stopped.
  ASSERT_TRUE(a->pauseAuditionBtn->Press());
  EXPECT_EQ(Preview(a), "idle");
  EXPECT_EQ(AudioManager::Instance()->lastAudiotionID, -1);

  // A failed preview leaves the play button.
  ASSERT_TRUE(b->playAuditionBtn->Press());
  held.requests.back().fail("no network");
  EXPECT_EQ(Preview(b), "idle");
}

TEST_F(SongPanelTest, AVideoUnlocksALockedSongAndStartsItAtOnceAsAnAdvertEntry) {
  StartAds();
  SongPanel* view = OpenList();
  ASSERT_NE(view, nullptr);
  const int locked = IdsLabelled("hot").front();
  ASSERT_FALSE(UserDataCtrl::Instance()->HasSong(locked));
  SongItem* row = Row(view, locked);
  ASSERT_TRUE(Shown(row->playVideoBtn));
  ASSERT_TRUE(row->playVideoBtn->Press());
  Steps(6.0f);
  EXPECT_EQ(UserDataCtrl::Instance()->GetSongLockType(locked), 1);
  EXPECT_EQ(GamePanel::EnterType, "ad");
  EXPECT_EQ(Ball()->ToPalyMp3ID, locked);
  auto unlocks = Tracked("unlock_song");
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(unlocks[0]["songname"], SongListManager::Instance()->GetSongName(locked));
  EXPECT_EQ(unlocks[0]["unlock_way"], "ad");
  EXPECT_TRUE(Shown(row->playBtn));
}

TEST_F(SongPanelTest, AtMostOneScreenOpensByItselfAndTheRatingScreenOnlyOnce) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  EXPECT_EQ(SongLogic::TakeAutomaticPanel(), PanelType::None);  // a new player
  user->UpdateNewPlayer();
  user->UpdateTotalGameNum();
  EXPECT_EQ(SongLogic::TakeAutomaticPanel(), PanelType::None);  // before the second run
  user->UpdateTotalGameNum();
  for (int i = 0; i < 3; ++i) user->UpdateCelebrateCount();
  // Each opening takes the next rule; each rule is then spent for the day (the rating screen for good).
  EXPECT_EQ(SongLogic::TakeAutomaticPanel(), PanelType::GradePanel);
  EXPECT_EQ(user->CelebrateCount(), 4);
  EXPECT_EQ(SongLogic::TakeAutomaticPanel(), PanelType::SignPanel);
  EXPECT_EQ(SongLogic::TakeAutomaticPanel(), PanelType::DailyPanel);
  EXPECT_EQ(SongLogic::TakeAutomaticPanel(), PanelType::None);
  ProgressClock::SetNowLocal(2026, 3, 11, 9, 0, 0);
  EXPECT_EQ(SongLogic::TakeAutomaticPanel(), PanelType::SignPanel);
  EXPECT_EQ(SongLogic::TakeAutomaticPanel(), PanelType::DailyPanel);
}

// A store or a calendar closing over the list opens it again: the same visit, so no second screen follows.
TEST_F(SongPanelTest, AReopeningWhileTheListIsInViewOpensNoSecondScreen) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  user->UpdateTotalGameNum();
  user->UpdateTotalGameNum();
  for (int i = 0; i < 3; ++i) user->UpdateCelebrateCount();
  ASSERT_NE(OpenList(), nullptr);
  EXPECT_TRUE(Screens()->IsPanelShown(PanelType::GradePanel));
  Screens()->ClosePanel(PanelType::GradePanel);
  for (int reopen = 0; reopen < 2; ++reopen) Screens()->OpenPanel(PanelType::SongPanel);
  EXPECT_FALSE(Screens()->IsPanelShown(PanelType::SignPanel));
  EXPECT_FALSE(Screens()->IsPanelShown(PanelType::DailyPanel));

  // Leaving the list and coming back is a new visit: the next screen may open.
  Screens()->ClosePanel(PanelType::SongPanel);
  OpenList();
  EXPECT_TRUE(Screens()->IsPanelShown(PanelType::SignPanel));
  EXPECT_FALSE(Screens()->IsPanelShown(PanelType::DailyPanel));
}

TEST_F(SongPanelTest, AfterTheSeventhSignInTheCalendarNoLongerOpensByItself) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  user->UpdateTotalGameNum();
  user->UpdateTotalGameNum();
  for (int day = 1; day <= 7; ++day) {
    ProgressClock::SetNowLocal(2026, 3, 10 + day, 9, 0, 0);
    EXPECT_EQ(SongLogic::TakeAutomaticPanel(), PanelType::SignPanel) << "day " << day;
    user->UpdateSignTime();
  }
  ProgressClock::SetNowLocal(2026, 3, 18, 9, 0, 0);
  EXPECT_EQ(SongLogic::TakeAutomaticPanel(), PanelType::DailyPanel);
  EXPECT_EQ(SongLogic::TakeAutomaticPanel(), PanelType::None);
}

TEST_F(SongPanelTest, TheCountdownRollsTheDayOverOnceEvenWhenTheDailyScreenDidItFirst) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  user->UpdateDailyTime();  // today's reset: the next one is at midnight
  SongPanel* view = OpenList();
  ASSERT_NE(view, nullptr);
  Step();
  EXPECT_EQ(view->endTime->GetText(), "12:00:00");

  // Midnight passes while the list is open: one rollover, and the count starts toward the next midnight.
  user->UpdateCakeNum(7);
  ProgressClock::SetNowLocal(2026, 3, 11, 0, 0, 1);
  Step();
  EXPECT_EQ(view->endTime->GetText(), "00:00:00");
  EXPECT_EQ(user->CakeNum(), 0);
  EXPECT_EQ(view->nextDateTime, LocalDateTime::FromCivil(2026, 3, 12));
  Step();
  EXPECT_EQ(view->endTime->GetText(), "23:59:59");

  // The next midnight is rolled over by the daily screen first; the day's food must survive the list's turn.
  ProgressClock::SetNowLocal(2026, 3, 12, 0, 0, 5);
  user->UpdateDailyTime();
  user->UpdateCakeNum(5);
  Step();
  EXPECT_EQ(user->CakeNum(), 5);
  EXPECT_EQ(view->nextDateTime, LocalDateTime::FromCivil(2026, 3, 13));
  Step();
  EXPECT_EQ(view->endTime->GetText(), "23:59:55");
}

TEST_F(SongPanelTest, MidnightOnTheOpenListLightsTheDailyDotWithTheHungryBadge) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  user->UpdateDailyTime();
  for (int i = 0; i < 3; ++i) user->UpdateDailyData(i, 2);  // today's challenge done
  SongPanel* view = OpenList();
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(Shown(view->dailyPoint));
  ASSERT_FALSE(view->hungry->ActiveSelf());
  ProgressClock::SetNowLocal(2026, 3, 11, 0, 0, 1);
  Step();
  EXPECT_TRUE(view->hungry->ActiveSelf());
  EXPECT_TRUE(Shown(view->dailyPoint));
}

TEST_F(SongPanelTest, SignInGoldIsCreditedOnceByTheListWhenItIsShown) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  SongPanel* view = OpenList();
  ASSERT_NE(view, nullptr);
  const int before = user->GoldNum();
  ClaimGoldRoute::Claim(100);
  EXPECT_EQ(user->GoldNum(), before);  // credited when the coins land
  Steps(2.0f);
  EXPECT_EQ(user->GoldNum(), before + 100);
  EXPECT_EQ(view->goldNum->GetText(), std::to_string(before + 100));
}

TEST_F(SongPanelTest, TheSignInButtonGoesAfterTheSeventhDayAndTheDotsFollowTheRecord) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  SongPanel* view = OpenList();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Shown(view->signBtn));
  EXPECT_TRUE(Shown(view->signPoint));
  EXPECT_FALSE(Shown(view->shopPoint));
  EXPECT_TRUE(Shown(view->dailyPoint));
  user->UpdateGainPlayer(3, false);
  for (int i = 0; i < 7; ++i) user->UpdateSignTime();
  MessageManager::BroadMessage(MessageNames::OnHandleSignMessage);
  MessageManager::BroadMessage(MessageNames::OnHandleRefreshRedPoint);
  EXPECT_FALSE(Shown(view->signBtn));
  EXPECT_TRUE(Shown(view->shopPoint));
  // The day's challenge complete: the finished bowl, no countdown.
  for (int i = 0; i < 3; ++i) user->UpdateDailyData(i, 2);
  MessageManager::BroadMessage(MessageNames::RefreshDailyBtn);
  EXPECT_EQ(view->dailyBtn->GetGameObject()->GetComponent<engine::Image>()->GetSprite()->name, "cat_liwu2");
  EXPECT_FALSE(Shown(view->endTime));
  EXPECT_FALSE(view->hungry->ActiveSelf());
}

}  // namespace
}  // namespace pawbeat::testing

namespace pawbeat::testing {
namespace {

// My songs with a stand-in importer that holds each import until the test lets it go: the rows while importing,
// once refused and once imported, and the difficulty picker that re-aims an imported row's play button.
class MySongsTabTest : public SongPanelTest {
 protected:
  void SetUp() override {
    SongPanelTest::SetUp();
    // The rows measure their titles: the packaged fonts, which the source assets lack.
    const std::string fonts = std::string(PAWBEAT_BUILT_ASSETS) + "/Font/";
    engine::FontLibrary::Register("Default", {fonts + "DejaVuSans.ttf"});
    engine::FontLibrary::Register("Font/PangMenZhengDaoBiao",
                                  {fonts + "PangMenZhengDaoBiao.ttf", fonts + "DejaVuSans.ttf"});
    MySongs::InstallImporter(
        [this](const std::string& path, const std::function<void(float)>& progress, const std::atomic<bool>& cancel) {
          progress(0.5f);
          while (hold.load() && !cancel.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          std::ifstream in(path);
          std::string kind;
          std::getline(in, kind);
          ImportedChart chart;
          if (kind != "song") {
            chart.refusal = ImportRefusal::TooShort;
            return chart;
          }
          std::string map = "id,time,pos_x,type,other\n";
          for (int i = 0; i < 10; ++i) map += std::to_string(i + 1) + "," + std::to_string(0.5 * i) + ",0,c1,0\n";
          std::string title;  // the tag's title, on the second line
          std::getline(in, title);
          chart.title = title.empty() ? "Own Tune" : title;
          chart.beatMaps = {map, map, map};
          return chart;
        });
  }
  void TearDown() override {
    hold = false;
    MySongs::UninstallImporter();
    engine::FontLibrary::Reset();
    SongPanelTest::TearDown();
  }
  static void Put(const std::string& name, const std::string& bytes) {
    const std::string folder = engine::PersistentFolder::Path() + "/mysongs";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
  }
  // Frames of the list until the imports are done (bounded by real time).
  void Settle(SongPanel* view) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      MySongs::Instance()->Update();
      view->OnUpdaten();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (MySongs::Instance()->Busy() && std::chrono::steady_clock::now() < deadline);
    MySongs::Instance()->Update();
    view->OnUpdaten();
  }
  template <typename T>
  static T* Part(MySongRowView* row, const char* name) {
    return row->Item()->Container()->Get<T>(name);
  }
  std::atomic<bool> hold{true};
};

TEST_F(MySongsTabTest, ImportingRefusedAndImportedRowsAndTheDifficultyPickerReaimsThePlayButton) {
  Put("a tune.mp3", "song\n");
  Put("b clip.mp3", "short\n");
  SongPanel* view = OpenList();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Press(PanelType::SongPanel, "MySongsBtn"));
  EXPECT_EQ(view->songList->Content(), view->mySongsContent);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (MySongs::Instance()->Rows()[0].progress < 0.5f && std::chrono::steady_clock::now() < deadline) {
    MySongs::Instance()->Update();
  }
  view->OnUpdaten();
  ASSERT_EQ(view->myItemList.size(), 2u);
  MySongRowView* first = view->myItemList[0].get();
  EXPECT_EQ(first->Item()->itemObj->Name(), "MySong1");
  EXPECT_TRUE(Shown(Part<engine::Image>(first, "ImportRing")));
  EXPECT_GE(Part<engine::Image>(first, "ImportRing")->FillAmount(), 0.5f);
  EXPECT_FALSE(Shown(first->Item()->playBtn));
  EXPECT_EQ(Part<engine::Text>(first, "SongName")->GetText(), "a tune");

  hold = false;
  Settle(view);
  ASSERT_EQ(view->myItemList.size(), 2u);
  first = view->myItemList[0].get();
  MySongRowView* second = view->myItemList[1].get();
  EXPECT_EQ(second->State(), MySongRow::State::Refused);
  EXPECT_EQ(Part<engine::Text>(second, "Note")->GetText(), "This song is too short (under 30 seconds).");
  EXPECT_FALSE(Shown(Part<engine::Image>(second, "ImportRing")));
  EXPECT_FALSE(Shown(second->Item()->playBtn));
  EXPECT_FALSE(Shown(second->Item()->playVideoBtn));

  ASSERT_EQ(first->State(), MySongRow::State::Ready);
  const int base = MySongs::Instance()->Rows()[0].baseId;
  EXPECT_EQ(first->Item()->SongID, base);
  EXPECT_EQ(Part<engine::Text>(first, "SongName")->GetText(), "Own Tune");
  EXPECT_FALSE(Shown(Part<engine::Text>(first, "Note")));
  EXPECT_TRUE(Shown(first->Item()->playBtn));  // the player's own: no video, no lock
  EXPECT_FALSE(first->Item()->lockObj->ActiveSelf());
  ASSERT_TRUE(Part<engine::Button>(first, "HardBtn")->Press());
  EXPECT_EQ(first->Item()->SongID, base + 1);
  EXPECT_EQ(first->Level(), 1);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});  // every widget and sprite the rows ask for exists
  ASSERT_TRUE(first->Item()->playBtn->Press());
  EXPECT_EQ(Ball()->ToPalyMp3ID, base + 1);
}

TEST_F(MySongsTabTest, AnImportsEndMakesOnlyItsOwnRowAgain) {
  Put("a tune.mp3", "song\n");
  hold = false;
  SongPanel* view = OpenList();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Press(PanelType::SongPanel, "MySongsBtn"));
  Settle(view);
  ASSERT_EQ(view->myItemList.size(), 1u);
  ASSERT_TRUE(Part<engine::Button>(view->myItemList[0].get(), "HardBtn")->Press());
  engine::GameObject* first = view->myItemList[0]->Item()->itemObj;
  Put("b other.mp3", "song\nanother take\n");
  Put("c clip.mp3", "short\n");
  MySongs::Instance()->Rescan();
  Settle(view);
  ASSERT_EQ(view->myItemList.size(), 3u);
  EXPECT_EQ(view->myItemList[0]->Item()->itemObj, first);  // the same row, its pick untouched
  EXPECT_EQ(view->myItemList[0]->Level(), 1);
  const char* names[] = {"MySong1", "MySong2", "MySong3"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(view->myItemList[i]->Item()->itemObj->Name(), names[i]);
  EXPECT_EQ(view->myItemList[1]->State(), MySongRow::State::Ready);
  EXPECT_EQ(view->myItemList[2]->State(), MySongRow::State::Refused);
  EXPECT_EQ(view->mySongsContent->GetTransform()->ChildCount(), 3);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(MySongsTabTest, ALongTitleIsCutToItsBoxWhateverTheLevelShown) {
  const std::string tag = "Le Café des Chats — “Extended Night Mix” (Remastered 2026) [Bonus Track Edition]";
  const std::string file = "b ça c’est un nom de fichier très long qui ne finit jamais vraiment";
  Put("a.mp3", "song\n" + tag + "\n");
  Put(file + ".mp3", "short\n");
  hold = false;
  SongPanel* view = OpenList();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Press(PanelType::SongPanel, "MySongsBtn"));
  Settle(view);
  ASSERT_EQ(view->myItemList.size(), 2u);
  const auto expectCut = [&](MySongRowView* row, const std::string& full, const char* what) {
    engine::Text* title = Part<engine::Text>(row, "SongName");
    const std::string shown = title->GetText();
    const std::string ellipsis = "\u2026";
    ASSERT_GT(shown.size(), ellipsis.size()) << what;
    EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis) << what;
    EXPECT_EQ(full.rfind(shown.substr(0, shown.size() - ellipsis.size()), 0), 0u) << what << ": " << shown;
    EXPECT_LE(title->PreferredSize().x, title->GetGameObject()->GetComponent<engine::RectTransform>()->Size().x)
        << what;
  };
  expectCut(view->myItemList[0].get(), tag, "a tag's title");
  expectCut(view->myItemList[1].get(), file, "a refused file's name");
  ASSERT_TRUE(Part<engine::Button>(view->myItemList[0].get(), "ExpertBtn")->Press());
  expectCut(view->myItemList[0].get(), tag, "the expert chart's");
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pawbeat::testing
