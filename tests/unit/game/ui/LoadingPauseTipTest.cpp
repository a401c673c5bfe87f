// The loading, pause and tip screens on the game's scene and templates: the start-up run of the cat and what
// follows it for new and returning players, shown progress, the back button's wait; continuing and quitting a
// paused run; the tip's float-up.

#include <cmath>
#include <limits>

#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Saving.h"
#include "engine/ui/AtlasManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/MainScript.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/presentation/CatIcons.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/dialogs/TipPanel.h"
#include "game/ui/screens/loading/LoadingPanel.h"
#include "game/ui/screens/run/PausePanel.h"
#include "unit/game/gameplay/RunTestSupport.h"

namespace pawbeat::testing {
namespace {

class LoadingPauseTipTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // The screens' own sprites by name, so the cat's frames can be told apart without the built atlases.
    std::string error;
    auto atlas =
        engine::SpriteAtlas::FromIndex("Loading", engine::Texture::Solid(0xffffffffu),
                                       R"({"width":64,"height":64,"sprites":[{"name":"cat1","x":0,"y":0,"w":8,"h":8},)"
                                       R"({"name":"cat2","x":8,"y":0,"w":8,"h":8}]})",
                                       error);
    ASSERT_NE(atlas, nullptr) << error;
    engine::AtlasManager::Main().Add(atlas);
    screens = UIPanelManager::Instance();
    // The real screens for these three, the recording stand-in for the rest.
    auto record = PanelLinks::OpenPanel;
    PanelLinks::OpenPanel = [this, record](PanelType type) {
      record(type);
      if (type == PanelType::LoadingPanel || type == PanelType::PausePanel || type == PanelType::TipPanel) {
        screens->OpenPanel(type);
      }
    };
    PanelLinks::ClosePanel = [this](PanelType type) {
      if (screens->GetLogic(type)) screens->ClosePanel(type);
    };
  }

  template <typename View>
  View* Screen(PanelType type) {
    return screens->GetView<View>(type);
  }
  LoadingPanel* OpenLoading() {
    screens->OpenPanel(PanelType::LoadingPanel);
    return Screen<LoadingPanel>(PanelType::LoadingPanel);
  }
  // Asks for activity in the hierarchy, so a widget whose own flag is on still counts as hidden
  // when its screen or another parent is off.
  static bool Shown(const engine::Component* widget) { return widget->GetGameObject()->ActiveInHierarchy(); }
  static float CatX(const LoadingPanel* view) {
    return view->Cat1->GetGameObject()->GetComponent<engine::RectTransform>()->AnchoredPosition().x;
  }
  // A tap on the widget's centre, through the event system.
  static void Tap(const engine::Component* widget) {
    // The corners are only right after a layout pass, so it comes before they are read. Corners 0
    // and 2 are diagonal, which makes their average the centre for any size or pivot.
    engine::UiSystem::Layout();
    const auto corners = widget->GetGameObject()->GetComponent<engine::RectTransform>()->WorldCorners();
    const glm::vec2 at = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    engine::EventSystem::Main().Process(true, true, false, at);
    engine::EventSystem::Main().Process(false, false, true, at);
  }
  void Frames(float seconds) {
    // The small slack absorbs rounding in the summed frame times. Without it, a sum that lands
    // just under the target would run one frame too many.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) Frame();
  }
  // Opening alone leaves the screen waiting; the message is what starts the three-second run of
  // the cat. Tests that need the waiting screen call OpenLoading instead.
  void StartUp() {
    OpenLoading();
    MessageManager::BroadMessage(MessageNames::OnHandleOpenLoadingPanle);
  }

  UIPanelManager* screens = nullptr;
};

// The player is marked as returning first, since a new player would stop at the start button. The
// beat map belongs to the last song because that is the one loaded without a tap.
TEST_F(LoadingPauseTipTest, AReturningPlayerGoesFromZeroToAHundredInThreeSecondsThenTheLastSongLoadsUntouched) {
  UserDataCtrl::Instance()->UpdateNewPlayer();
  SetBeatMap(UserDataCtrl::Instance()->LastSongID(), PlainBeats(12, 0.5f));
  StartUp();
  LoadingPanel* view = Screen<LoadingPanel>(PanelType::LoadingPanel);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->ProgressText->GetText(), "Loading...0%");
  Frames(1.5f);
  // Progress is linear over three seconds, so 1.5 s gives 1.5 / 3 = 0.5. The tolerance of 0.02
  // allows 0.06 s of frame rounding.
  EXPECT_NEAR(view->ProgressImage->FillAmount(), 0.5f, 0.02f);
  // Nothing may load while the bar is still moving, so the run has no state at the halfway point.
  EXPECT_EQ(Ctrl()->GameState(), GameState::None);
  Frames(1.6f);
  EXPECT_FALSE(Shown(view->StartBtn));
  // The song loaded at once: the ball controller closed the screen and the run began.
  EXPECT_TRUE(Opened(PanelType::GamePanel));
  EXPECT_FALSE(screens->IsPanelShown(PanelType::LoadingPanel));
  // Opening the game panel only readies the run; with autoStart left on, it takes one more frame
  // to reach GameRunning.
  Frame();
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameRunning);
}

TEST_F(LoadingPauseTipTest, TheEntryComponentOpensTheLoadingScreenAndStartsItsRunAtTheFirstFrame) {
  autoStart = false;
  // Logging is switched off beforehand so that finding it on afterwards proves the component did
  // it.
  engine::Log::SetEnabled(false);
  GameCommons::MainObj->AddComponent<MainScript>();
  EXPECT_TRUE(engine::Log::IsEnabled());  // ShowLog defaults to on
  // Adding the component must not open the screen yet; that waits for the first frame.
  EXPECT_FALSE(screens->IsPanelShown(PanelType::LoadingPanel));
  Frame();
  ASSERT_TRUE(screens->IsPanelShown(PanelType::LoadingPanel));
  Frames(1.5f);
  EXPECT_NEAR(Screen<LoadingPanel>(PanelType::LoadingPanel)->ProgressImage->FillAmount(), 0.5f, 0.02f);
  // Leaving disposes of the screens.
  engine::GameObject::DestroyImmediate(GameCommons::MainObj);
  // A closed screen keeps its logic in the manager, so a null logic shows that the screens were
  // disposed of and not just hidden.
  EXPECT_EQ(screens->GetLogic(PanelType::LoadingPanel), nullptr);
}

// A run that cannot save (its progress unreadable, its data folder held by another instance) says so once, in a
// tip over the loading screen, and goes on starting up.
TEST_F(LoadingPauseTipTest, ARunThatCannotSaveSaysSoInATipAtStartUp) {
  autoStart = false;
  const std::string notice = "Pawbeat is already running: this game will not be saved";
  engine::Saving::Stop(notice);
  GameCommons::MainObj->AddComponent<MainScript>();
  Frame();
  EXPECT_TRUE(screens->IsPanelShown(PanelType::LoadingPanel));
  ASSERT_TRUE(screens->IsPanelShown(PanelType::TipPanel));
  EXPECT_EQ(Screen<TipPanel>(PanelType::TipPanel)->Text->GetText(), notice);
}

TEST_F(LoadingPauseTipTest, AFirstTimePlayerPressesTheStartButtonOnce) {
  ASSERT_TRUE(UserDataCtrl::Instance()->IsNewPlayer());
  SetBeatMap(UserDataCtrl::Instance()->LastSongID(), PlainBeats(12, 0.5f));
  autoStart = false;
  StartUp();
  LoadingPanel* view = Screen<LoadingPanel>(PanelType::LoadingPanel);
  Frames(3.2f);
  EXPECT_EQ(Ctrl()->GameState(), GameState::None);
  EXPECT_TRUE(Shown(view->StartBtn));
  EXPECT_FALSE(view->Progress->ActiveSelf());
  // Behind the bar the ball portraits were drawn.
  EXPECT_TRUE(engine::AtlasManager::Main().IsLoaded(CatIcons::kBallAtlas));
  EXPECT_FALSE(CatIcons::Drawing());
  Frames(0.25f);
  EXPECT_GT(view->StartBtn->GetTransform()->LocalScale().x, 1.02f);  // it pulses

  Tap(view->StartBtn);
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameReady);
  EXPECT_TRUE(Opened(PanelType::GamePanel));
  // A second tap finds no button: one start, one load.
  EXPECT_FALSE(Shown(view->StartBtn));
  EXPECT_EQ(OpenCount(PanelType::GamePanel), 1);
}

// Every song fails to load with a reason.
class MissingSongs final : public SongAudioSource {
 public:
  // Reports the failure before returning and never calls the progress or success callbacks, so the
  // tip appears in the same frame that asks for the song.
  void DownLoadSongByID(int, ProgressBack, SuccessBack, FailBack loadFail, bool) override { loadFail("no such song"); }
};

TEST_F(LoadingPauseTipTest, ALastSongThatCannotLoadBringsTheStartButtonBackUnderTheTip) {
  UserDataCtrl::Instance()->UpdateNewPlayer();
  SetBeatMap(UserDataCtrl::Instance()->LastSongID(), PlainBeats(12, 0.5f));
  MissingSongs missing;
  SongAudioSource::Install(&missing);
  StartUp();
  LoadingPanel* view = Screen<LoadingPanel>(PanelType::LoadingPanel);
  Frames(3.2f);
  EXPECT_EQ(Ctrl()->GameState(), GameState::None);
  ASSERT_TRUE(screens->IsPanelShown(PanelType::LoadingPanel));
  EXPECT_TRUE(Shown(view->StartBtn));
  ASSERT_TRUE(screens->IsPanelShown(PanelType::TipPanel));
  // The source's own text is for the log; the player reads what to do.
  EXPECT_EQ(Screen<TipPanel>(PanelType::TipPanel)->Text->GetText(),
            "Could not load the song. Check your connection and try again.");
  engine::Transform* tip = Screen<TipPanel>(PanelType::TipPanel)->panelObj->GetTransform();
  EXPECT_EQ(tip->GetSiblingIndex(), tip->Parent()->ChildCount() - 1);  // the tip stays readable

  SongAudioSource::Install(&songs);  // another try that loads
  Tap(view->StartBtn);
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameReady);
  EXPECT_TRUE(Opened(PanelType::GamePanel));
}

// One song's audio fails to load, the others load at once.
class OneSongMissing final : public SongAudioSource {
 public:
  explicit OneSongMissing(SongAudioSource& others) : others_(others) {}
  void DownLoadSongByID(int id, ProgressBack progress, SuccessBack success, FailBack loadFail, bool tip) override {
    if (id == missing) {
      loadFail("Network error, please check the network");
    } else {
      others_.DownLoadSongByID(id, progress, success, loadFail, tip);
    }
  }
  int missing = 0;

 private:
  SongAudioSource& others_;
};

// A returning player whose last song cannot load (its cache gone while offline, or its beat map broken) is not
// sent round the same failing song for ever: the start button that comes back starts another unlocked song, which
// reaches the home screen and becomes the last song.
class LastSongFailsTest : public LoadingPauseTipTest {
 protected:
  void LastSongFails(bool brokenMap) {
    constexpr int kLast = 1002;
    UserDataCtrl* progress = UserDataCtrl::Instance();
    progress->UpdateNewPlayer();
    progress->AddSongData(kLast);
    progress->RecordeSongID(kLast);
    SetBeatMap(kSong, PlainBeats(12, 0.5f));
    if (!brokenMap) SetBeatMap(kLast, PlainBeats(12, 0.5f));
    OneSongMissing sources(songs);
    sources.missing = brokenMap ? 0 : kLast;
    SongAudioSource::Install(&sources);
    StartUp();
    LoadingPanel* view = Screen<LoadingPanel>(PanelType::LoadingPanel);
    Frames(3.2f);
    EXPECT_FALSE(Opened(PanelType::GamePanel));
    ASSERT_TRUE(screens->IsPanelShown(PanelType::LoadingPanel));
    ASSERT_TRUE(Shown(view->StartBtn));

    Tap(view->StartBtn);
    EXPECT_TRUE(Opened(PanelType::GamePanel));
    EXPECT_EQ(progress->LastSongID(), kSong);
    SongAudioSource::Install(&songs);
  }
};

TEST_F(LastSongFailsTest, AudioThatCannotLoad) { LastSongFails(false); }
TEST_F(LastSongFailsTest, ABrokenBeatMap) { LastSongFails(true); }

// The cat's x runs from -300 to 300 as -300 + 600 * fill, so 0.125 gives -225. The percentage
// rounds halves up: 12.5 becomes 13. Values above 1 are clamped, and NaN counts as 0. The cases
// also go downwards, so the screen has to follow the value given and not keep the highest one
// seen.
TEST_F(LoadingPauseTipTest, AProgressValueMovesFillTextAndCat) {
  LoadingPanel* view = OpenLoading();
  ASSERT_NE(view, nullptr);
  struct Case {
    float value;
    float fill;
    const char* text;
    float catX;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : {Case{0.5f, 0.5f, "Loading...50%", 0.0f}, Case{1.0f, 1.0f, "Loading...100%", 300.0f},
                        Case{0.125f, 0.125f, "Loading...13%", -225.0f}, Case{0.0f, 0.0f, "Loading...0%", -300.0f},
                        Case{1.7f, 1.0f, "Loading...100%", 300.0f}, Case{nan, 0.0f, "Loading...0%", -300.0f}}) {
    SCOPED_TRACE(c.text);
    // No frame runs between the message and the checks, so the listener has to update the widgets
    // immediately.
    MessageManager::BroadMessage(MessageNames::OnHandleDownLoadProgress, c.value);
    EXPECT_FLOAT_EQ(view->ProgressImage->FillAmount(), c.fill);
    EXPECT_EQ(view->ProgressText->GetText(), c.text);
    EXPECT_FLOAT_EQ(CatX(view), c.catX);
    EXPECT_FLOAT_EQ(view->Cat1->GetGameObject()->GetComponent<engine::RectTransform>()->AnchoredPosition().y, 40.0f);
  }
}

TEST_F(LoadingPauseTipTest, TheCatChangesStrideEveryThirtyFrames) {
  autoStart = false;
  StartUp();
  LoadingPanel* view = Screen<LoadingPanel>(PanelType::LoadingPanel);
  std::vector<int> changes;
  std::string last = view->Cat1->GetSprite()->name;
  EXPECT_EQ(last, "cat1");
  // Any window of 120 frames holds exactly four changes that are 30 frames apart, wherever the
  // first one falls, for example at 29, 59, 89 and 119.
  for (int frame = 1; frame <= 120; ++frame) {
    Frame();
    if (view->Cat1->GetSprite()->name != last) {
      last = view->Cat1->GetSprite()->name;
      changes.push_back(frame);
    }
  }
  ASSERT_EQ(changes.size(), 4u);
  for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 30);
  // Twice the frame rate, twice the strides in the same three seconds.
  EXPECT_LE(changes.front(), 30);
}

TEST_F(LoadingPauseTipTest, TheBackButtonShowsAfterTenSecondsOfWaitingButNotDuringStartUp) {
  LoadingPanel* view = OpenLoading();
  // The two checks, at 9.8 s and 10.2 s, bracket the ten-second limit.
  Frames(9.8f);
  EXPECT_FALSE(Shown(view->BackBtn));
  Frames(0.4f);
  EXPECT_TRUE(Shown(view->BackBtn));

  // Closing only hides the screen, so the view pointer stays valid and shows the same widgets
  // after reopening.
  screens->ClosePanel(PanelType::LoadingPanel);
  StartUp();  // reopened: hidden again, and the start-up animation cancels the wait
  EXPECT_FALSE(Shown(view->BackBtn));
  autoStart = false;
  // The player is still new here, so the screen stays open on its start button. The back button is
  // therefore hidden because the wait was cancelled, not because the screen closed.
  Frames(10.5f);
  EXPECT_FALSE(Shown(view->BackBtn));
}

class PausedRunTest : public LoadingPauseTipTest {
 protected:
  void PauseMidRun() {
    SetBeatMap(kSong, PlainBeats(40, 0.5f));
    Ctrl()->GameReady(kSong, 1, {}, false);
    ASSERT_TRUE(RunUntil([&] { return Ctrl()->GameState() == GameState::GameRunning; }, 2.0f));
    Frames(3.0f);  // six tiles: score and a star or none
    Ctrl()->UpdateGameState(GameState::GamePause);
    pause = Screen<PausePanel>(PanelType::PausePanel);
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(screens->IsPanelShown(PanelType::PausePanel));
    MessageManager::AddListener(MessageNames::OnHandlePauseState, MessageManager::CallBack<bool>::FromCallable(
                                                                      [this](bool b) { pauseStates.push_back(b); }));
  }
  void Quit(bool daily);

  // Null until PauseMidRun has run.
  PausePanel* pause = nullptr;
  std::vector<bool> pauseStates;
};

TEST_F(PausedRunTest, ContinueClosesTheScreenAndResumesTheRun) {
  PauseMidRun();
  Tap(pause->ContinueBtn);
  EXPECT_FALSE(screens->IsPanelShown(PanelType::PausePanel));
  // No frame follows the tap, so the state is still GameResume and not yet GameRunning.
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameResume);
  EXPECT_TRUE(pauseStates.empty());
}

// Quitting records the song's result in a normal run; a daily-challenge run only counts the run.
void PausedRunTest::Quit(bool daily) {
  // Set before the run starts, so the whole run and the quit both see the same mode.
  PanelLinks::DailyState = daily;
  PauseMidRun();
  UserDataCtrl* user = UserDataCtrl::Instance();
  // Read after the pause, so the difference checked below comes from quitting alone.
  const int runsBefore = user->TotalGameNum();
  const int score = Ball()->PlayingScore;
  // A score of 0 would make a recorded result look the same as an unrecorded one.
  ASSERT_GT(score, 0);
  Tap(pause->CloseBtn);
  EXPECT_FALSE(screens->IsPanelShown(PanelType::PausePanel));
  EXPECT_EQ(pauseStates, std::vector<bool>{true});
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameEnd);
  EXPECT_EQ(user->GetSongScore(kSong), daily ? 0 : score);
  // The run's end counts it once more in both cases.
  EXPECT_EQ(user->TotalGameNum(), runsBefore + (daily ? 2 : 1));
}

TEST_F(PausedRunTest, QuitInANormalRunRecordsTheSongsResult) { Quit(false); }
TEST_F(PausedRunTest, QuitInTheDailyChallengeOnlyCountsTheRun) { Quit(true); }

TEST_F(LoadingPauseTipTest, ATipFloatsUpForASecondAndASecondTipStartsAgainFromTheCentre) {
  screens->OpenPanel(PanelType::TipPanel);
  TipPanel* tip = Screen<TipPanel>(PanelType::TipPanel);
  ASSERT_NE(tip, nullptr);
  MessageManager::BroadMessage(MessageNames::OnHandleTip, std::string("AD not ready!"));
  EXPECT_EQ(tip->Text->GetText(), "AD not ready!");
  // At 0.6 s the tip is still on its way up, so its height is checked as a range and not as an
  // exact value.
  Frames(0.6f);
  const float risen = tip->TipTrans->GetTransform()->LocalPosition().y;
  EXPECT_GT(risen, 50.0f);
  EXPECT_LT(risen, 200.0f);

  MessageManager::BroadMessage(MessageNames::OnHandleTip, std::string("Thanks for your feedback\xEF\xBC\x81"));
  EXPECT_EQ(tip->Text->GetText(), "Thanks for your feedback\xEF\xBC\x81");
  // Checked before any frame runs: the second message itself puts the tip back at the centre.
  EXPECT_EQ(tip->TipTrans->GetTransform()->LocalPosition().y, 0.0f);
  // This is 1.3 s after the first tip but 0.7 s after the second, so a leftover timer from the
  // first would already have closed the screen. The next 0.4 s bring the second to 1.1 s.
  Frames(0.7f);
  EXPECT_TRUE(screens->IsPanelShown(PanelType::TipPanel));  // the first tip's second has passed, not this one's
  Frames(0.4f);
  EXPECT_FALSE(screens->IsPanelShown(PanelType::TipPanel));
}

}  // namespace
}  // namespace pawbeat::testing
