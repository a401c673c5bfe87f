// The window's keys on the real screens: Esc closes a full-screen advert, pauses a hopping run and, on the pause
// screen, continues it; it backs out of the topmost dialog or screen (the revive screen on to the result, the
// result home); with none of these it opens "Quit Pawbeat?", whose QUIT alone quits. Losing focus pauses a run. Space
// presses the loading screen's start button, and on the home screen starts the run as a touch on its start area does,
// unless a screen over it would take that touch. The arrows move a focus ring between the buttons in front and
// Enter presses the focused one; Backspace and the controller's B back out but never quit; Start pauses.

#include <gtest/gtest.h>

#include "app/MenuFocus.h"
#include "app/QuitDialog.h"
#include "app/ScreenStartup.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/sdk/UiAdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/run/DiedPanel.h"
#include "game/ui/screens/settings/SettingPanel.h"
#include "unit/game/gameplay/RunTestSupport.h"

namespace pawbeat::app {
namespace {

class WindowKeysTest : public testing::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    auto record = PanelLinks::OpenPanel;
    PanelLinks::OpenPanel = [record](PanelType type) {
      record(type);
      if (type == PanelType::PausePanel || type == PanelType::LoadingPanel) UIPanelManager::Instance()->OpenPanel(type);
    };
    PanelLinks::ClosePanel = [](PanelType type) {
      if (UIPanelManager::Instance()->GetLogic(type)) UIPanelManager::Instance()->ClosePanel(type);
    };
  }
  // One frame of the window: its keys and focus first, then the game.
  bool Frame(std::optional<engine::Key> key = {}, bool focus = true, const engine::UiAdOverlay* adverts = nullptr) {
    input.BeginFrame();
    if (key) input.KeyDown(*key);
    input.SetFocus(focus);
    const bool quit = HandleWindowKeys(input, adverts);
    RunTest::Frame();
    return quit;
  }
  void Running() {
    SetBeatMap(kSong, testing::PlainBeats(40, 0.5f));
    Ctrl()->GameReady(kSong, 1, {}, false);
    ASSERT_TRUE(RunUntil([&] { return Ctrl()->GameState() == GameState::GameRunning; }, 2.0f));
    for (int i = 0; i < 30; ++i) Frame();
  }
  bool PauseShown() const { return UIPanelManager::Instance()->IsPanelShown(PanelType::PausePanel); }
  void TearDown() override {
    WindowQuitDialog().Close();
    RunTest::TearDown();
  }
  static bool PressQuitDialog(const char* button) {
    engine::GameObject* root = WindowQuitDialog().Root();
    engine::Transform* found = root ? root->GetTransform()->Find(std::string("Card/") + button) : nullptr;
    return found && found->GetGameObject()->GetComponent<engine::Button>()->Press();
  }
  void HomeShown() {
    UIPanelManager::InstallLinks();
    autoStart = false;
    SetBeatMap(kSong, testing::PlainBeats(40, 0.5f));
    Ctrl()->GameReady(kSong, 1, {}, false);
    ASSERT_TRUE(RunUntil([] { return UIPanelManager::Instance()->IsPanelShown(PanelType::GamePanel); }, 2.0f));
  }

  engine::Input input;
};

TEST_F(WindowKeysTest, EscapePausesTheRunThenContinuesItAndOtherwiseQuits) {
  Running();
  EXPECT_FALSE(Frame(engine::Key::Escape));
  EXPECT_EQ(Ctrl()->GameState(), GameState::GamePause);
  EXPECT_TRUE(PauseShown());
  EXPECT_FALSE(Frame(engine::Key::Escape));
  EXPECT_FALSE(PauseShown());
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameResume);

  Frame();
  EXPECT_FALSE(Frame({}, false));  // the window lost focus
  EXPECT_EQ(Ctrl()->GameState(), GameState::GamePause);
  EXPECT_TRUE(PauseShown());
  EXPECT_FALSE(Frame(engine::Key::Escape));

  Ctrl()->UpdateGameState(GameState::GameEnd);
  EXPECT_FALSE(Frame(engine::Key::Escape));  // asks first
  EXPECT_TRUE(WindowQuitDialog().Shown());
}

TEST_F(WindowKeysTest, EscapeOnTheHomeScreenAsksBeforeQuittingAndOnlyQuitQuits) {
  HomeShown();
  EXPECT_FALSE(Frame(engine::Key::Escape));
  ASSERT_TRUE(WindowQuitDialog().Shown());
  EXPECT_FALSE(Frame(engine::Key::Escape));  // Esc again backs out of the question
  EXPECT_FALSE(WindowQuitDialog().Shown());
  EXPECT_FALSE(Frame(engine::Key::Backspace));  // Backspace never asks
  EXPECT_FALSE(WindowQuitDialog().Shown());
  // The dialog covers the home screen: Space does not start a run under it.
  Frame(engine::Key::Escape);
  Frame(engine::Key::Space);
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameReady);
  ASSERT_TRUE(PressQuitDialog("StayBtn"));
  EXPECT_FALSE(WindowQuitDialog().Shown());
  EXPECT_FALSE(Frame());
  Frame(engine::Key::Escape);
  ASSERT_TRUE(PressQuitDialog("QuitBtn"));
  EXPECT_TRUE(Frame());
}

TEST_F(WindowKeysTest, EscapeNeverLosesARunOnTheReviveAndResultScreensOrUnderAnAdvert) {
  UserDataCtrl::Instance()->UpdateNewPlayer();  // a returning player, whose revive screen offers "no"
  HomeShown();
  UIPanelManager* screens = UIPanelManager::Instance();
  // A full-screen advert over the revive screen: Esc is its close button, nothing else.
  screens->OpenPanel(PanelType::DiedPanel);
  for (int i = 0; i < 30; ++i) Frame();
  engine::UiAdOverlay adverts;
  adverts.Open(engine::AdFormat::Rewarded, 5.0);
  ASSERT_NE(adverts.CloseButton(engine::AdFormat::Rewarded), nullptr);
  int closes = 0;
  adverts.CloseButton(engine::AdFormat::Rewarded)->AddListener([&closes] { ++closes; });
  EXPECT_FALSE(Frame(engine::Key::Escape, true, &adverts));
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(screens->IsPanelShown(PanelType::DiedPanel));
  adverts.Close(engine::AdFormat::Rewarded);

  // The revive screen: before its "no" shows Esc does nothing; then it is that "no", on to the result screen.
  auto* died = screens->GetView<DiedPanel>(PanelType::DiedPanel);
  ASSERT_NE(died, nullptr);
  ASSERT_TRUE(RunUntil([&] { return died->noBtn->ActiveInHierarchy(); }, 6.0f));
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(Frame(engine::Key::Escape));
  EXPECT_FALSE(WindowQuitDialog().Shown());
  ASSERT_TRUE(RunUntil([&] { return screens->IsPanelShown(PanelType::CelebratePanel); }, 3.0f));
  EXPECT_FALSE(screens->IsPanelShown(PanelType::DiedPanel));

  // The result screen: Esc is its home button, once it can be tapped.
  ASSERT_TRUE(RunUntil(
      [&] {
        Frame(engine::Key::Escape);
        return !screens->IsPanelShown(PanelType::CelebratePanel);
      },
      8.0f));
  EXPECT_FALSE(WindowQuitDialog().Shown());
}

TEST_F(WindowKeysTest, SpacePressesTheLoadingScreensStartButtonOnceItShows) {
  SetBeatMap(UserDataCtrl::Instance()->LastSongID(), testing::PlainBeats(12, 0.5f));
  autoStart = false;
  UIPanelManager::Instance()->OpenPanel(PanelType::LoadingPanel);
  MessageManager::BroadMessage(MessageNames::OnHandleOpenLoadingPanle);
  Frame(engine::Key::Space);  // still running across the bar: nothing to press
  EXPECT_EQ(Ctrl()->GameState(), GameState::None);
  for (int i = 0; i < 200; ++i) Frame();
  Frame(engine::Key::Space);
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameReady);
}

TEST_F(WindowKeysTest, SpaceOnTheHomeScreenStartsTheRunUnlessAScreenLiesOverIt) {
  UIPanelManager::InstallLinks();
  autoStart = false;
  SetBeatMap(kSong, testing::PlainBeats(40, 0.5f));
  Ctrl()->GameReady(kSong, 1, {}, false);
  ASSERT_TRUE(RunUntil([] { return UIPanelManager::Instance()->IsPanelShown(PanelType::GamePanel); }, 2.0f));
  Frame();
  UIPanelManager::Instance()->OpenPanel(PanelType::PausePanel);  // any screen drawn over the start area
  Frame();
  Frame(engine::Key::Space);
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameReady);
  UIPanelManager::Instance()->ClosePanel(PanelType::PausePanel);
  Frame();
  Frame(engine::Key::Space);
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameRunning);
}

TEST_F(WindowKeysTest, EscapeBacksOutOfTheTopmostScreenBeforeItQuits) {
  UIPanelManager::InstallLinks();
  autoStart = false;
  SetBeatMap(kSong, testing::PlainBeats(40, 0.5f));
  Ctrl()->GameReady(kSong, 1, {}, false);
  UIPanelManager* screens = UIPanelManager::Instance();
  ASSERT_TRUE(RunUntil([&] { return screens->IsPanelShown(PanelType::GamePanel); }, 2.0f));
  // The sign-in calendar hides its close button while a gift waits: Esc then leaves it open, and the game too.
  screens->OpenPanel(PanelType::SignPanel);
  for (int i = 0; i < 30; ++i) Frame();  // opening tweens settle
  EXPECT_FALSE(Frame(engine::Key::Escape));
  EXPECT_TRUE(screens->IsPanelShown(PanelType::SignPanel));
  screens->ClosePanel(PanelType::SignPanel);

  screens->OpenPanel(PanelType::SongPanel);
  screens->OpenPanel(PanelType::SettingPanel);
  for (int i = 0; i < 30; ++i) Frame();

  EXPECT_FALSE(Frame(engine::Key::Escape));
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(screens->IsPanelShown(PanelType::SettingPanel));
  EXPECT_TRUE(screens->IsPanelShown(PanelType::SongPanel));

  EXPECT_FALSE(Frame(engine::Key::Escape));
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(screens->IsPanelShown(PanelType::SongPanel));
  EXPECT_TRUE(screens->IsPanelShown(PanelType::GamePanel));
  EXPECT_FALSE(Frame(engine::Key::Escape));  // nothing left to back out of: the game asks
  EXPECT_TRUE(WindowQuitDialog().Shown());
}

TEST_F(WindowKeysTest, ArrowsMoveAVisibleFocusAndEnterPressesTheFocusedButton) {
  UIPanelManager::InstallLinks();
  autoStart = false;
  SetBeatMap(kSong, testing::PlainBeats(40, 0.5f));
  Ctrl()->GameReady(kSong, 1, {}, false);
  UIPanelManager* screens = UIPanelManager::Instance();
  ASSERT_TRUE(RunUntil([&] { return screens->IsPanelShown(PanelType::GamePanel); }, 2.0f));
  screens->OpenPanel(PanelType::SettingPanel);
  for (int i = 0; i < 30; ++i) Frame();
  auto* settings = screens->GetView<SettingPanel>(PanelType::SettingPanel);
  ASSERT_NE(settings, nullptr);

  // Only the dialog's buttons can take the focus: the home screen's under it are covered.
  const auto reachable = MenuFocus::ReachableButtons();
  EXPECT_EQ(reachable.size(), 18u);  // with the language row's two
  for (engine::Button* button : reachable) {
    EXPECT_TRUE(button->GetGameObject()->GetTransform()->IsChildOf(settings->panelObj->GetTransform()));
  }
  Frame(engine::Key::Down);  // the first arrow takes the button nearest the middle
  ASSERT_NE(WindowFocus().Focused(), nullptr);
  auto button = [&](const char* name) { return settings->panelContainer->Get<engine::Button>(name); };
  WindowFocus().FocusOn(settings->SoundBtn);
  const struct {
    engine::Key key;
    engine::Button* focused;
  } moves[] = {{engine::Key::Down, settings->VibrateBtn},
               {engine::Key::Down, button("MusicPlusBtn")},
               {engine::Key::Left, button("MusicMinusBtn")},
               {engine::Key::Right, button("MusicPlusBtn")},
               {engine::Key::Left, button("MusicMinusBtn")}};
  for (const auto& m : moves) {
    Frame(m.key);
    EXPECT_EQ(WindowFocus().Focused(), m.focused);
  }
  // The ring is shown around the focused button, and Enter presses it.
  engine::GameObject* ring = WindowFocus().Ring();
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->ActiveInHierarchy());
  Frame(engine::Key::Enter);
  EXPECT_FLOAT_EQ(UserDataCtrl::Instance()->SoundVolume(), 0.9f);
  Frame(engine::Key::Up);
  EXPECT_EQ(WindowFocus().Focused(), settings->VibrateBtn);
  Frame(engine::Key::Up);
  EXPECT_EQ(WindowFocus().Focused(), settings->SoundBtn);
  const int sound = UserDataCtrl::Instance()->SoundState();
  Frame(engine::Key::Enter);
  EXPECT_EQ(UserDataCtrl::Instance()->SoundState(), sound == 1 ? 0 : 1);
  EXPECT_TRUE(screens->IsPanelShown(PanelType::SettingPanel));

  // Backspace backs out of the dialog, and on the home screen does not quit; the ring went with the dialog.
  EXPECT_FALSE(Frame(engine::Key::Backspace));
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(screens->IsPanelShown(PanelType::SettingPanel));
  EXPECT_EQ(WindowFocus().Focused(), nullptr);
  EXPECT_FALSE(ring->ActiveInHierarchy());
  EXPECT_FALSE(Frame(engine::Key::Backspace));
  EXPECT_FALSE(Frame(engine::Key::PadB));
}

TEST_F(WindowKeysTest, StartPausesARunAndContinuesIt) {
  Running();
  Frame(engine::Key::PadStart);
  EXPECT_EQ(Ctrl()->GameState(), GameState::GamePause);
  EXPECT_TRUE(PauseShown());
  Frame(engine::Key::PadStart);
  EXPECT_EQ(Ctrl()->GameState(), GameState::GameResume);
  // While the cat moves, the arrows are its and take no focus.
  Frame(engine::Key::Left);
  EXPECT_EQ(WindowFocus().Focused(), nullptr);
}

}  // namespace
}  // namespace pawbeat::app
