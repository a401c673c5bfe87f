#include "app/ScreenStartup.h"

#include "app/MenuFocus.h"
#include "app/QuitDialog.h"
#include "app/TapReach.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/UiAdOverlay.h"
#include "engine/storage/DurableWriter.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"
#include "game/core/GameCommons.h"
#include "game/core/MainScript.h"
#include "game/gameplay/GameCtrl.h"
#include "game/ui/BasePanel.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/loading/LoadingPanel.h"
#include "game/ui/screens/run/DiedPanel.h"
#include "game/ui/screens/run/GamePanel.h"
#include "game/ui/screens/run/PausePanel.h"
#include "game/ui/screens/settings/SettingPanel.h"

namespace pawbeat::app {
namespace {

// Null when the screen is not shown, so callers need one test.
template <typename View>
View* ShownView(PanelType type) {
  UIPanelManager* screens = UIPanelManager::Instance();
  return screens->IsPanelShown(type) ? screens->GetView<View>(type) : nullptr;
}

// The way out of each screen that Esc backs out of, as a player would tap it; the pause screen is not here (Esc
// continues a paused run). The revive screen's way out is its "no" (on to the result, the run kept), the result
// screen's its home button; a daily screen opened over the result comes first.
struct WayOut {
  PanelType panel;
  const char* widget;
};
constexpr WayOut kWaysOut[] = {
    {PanelType::LackGoldPanel, "CloseBtn"},  {PanelType::GradePanel, "CloseBtn"},
    {PanelType::GradePanel, "FeedCloseBtn"}, {PanelType::SettingPanel, "CalCloseBtn"},
    {PanelType::SettingPanel, "CloseBtn"},   {PanelType::SignPanel, "CloseBtn"},
    {PanelType::RewardPanel, "ContinueBtn"}, {PanelType::RewardPanel, "NoBtn"},
    {PanelType::RewardPanel, "GiveUpBtn"},   {PanelType::DailyPanel, "CloseBtn"},
    {PanelType::StorePanel, "BackBtn"},      {PanelType::SongPanel, "BackBtn"},
    {PanelType::DiedPanel, "NoBtn"},         {PanelType::CelebratePanel, "CloseBtn"},
};

// Closes the full-screen advert on screen as its own close button would; false when none is up.
bool CloseAdvert(const engine::UiAdOverlay* adverts) {
  if (adverts == nullptr) return false;
  for (engine::AdFormat format : {engine::AdFormat::Rewarded, engine::AdFormat::Interstitial}) {
    if (engine::Button* close = adverts->CloseButton(format)) {
      close->Press();
      return true;
    }
  }
  return false;
}

engine::GameObject* PanelWidget(PanelType type, const char* name) {
  BasePanel* view = ShownView<BasePanel>(type);
  if (view == nullptr || view->panelContainer == nullptr) return nullptr;
  auto it = view->panelContainer->objDic.find(name);
  return it == view->panelContainer->objDic.end() ? nullptr : it->second;
}

// Presses the way out of the topmost screen that has one; only that screen's button would take a tap. True while
// one of these screens is shown, pressed or not: a dialog whose way out is hidden for now (the sign-in calendar
// with a gift to claim) keeps Esc from quitting the game under it.
bool BackOut() {
  bool shown = false;
  for (const WayOut& way : kWaysOut) {
    shown = shown || UIPanelManager::Instance()->IsPanelShown(way.panel);
    engine::GameObject* widget = PanelWidget(way.panel, way.widget);
    if (!TapWouldReach(widget)) continue;
    if (auto* button = widget->GetComponent<engine::Button>(); button && button->Press()) return true;
  }
  return shown;
}

// The button Enter, Space or A press on a screen with nothing focused: the one a player would take next.
struct Primary {
  PanelType panel;
  const char* widget;
};
constexpr Primary kPrimaries[] = {
    {PanelType::CelebratePanel, "NoBtn"}, {PanelType::DiedPanel, "FreeReviveBtn"},
    {PanelType::DiedPanel, "ReviveBtn"},  {PanelType::RewardPanel, "ContinueBtn"},
    {PanelType::LackGoldPanel, "ADBtn"},  {PanelType::SettingPanel, "CloseBtn"},
};

void PressPrimary() {
  for (const Primary& primary : kPrimaries) {
    engine::GameObject* widget = PanelWidget(primary.panel, primary.widget);
    if (!TapWouldReach(widget)) continue;
    if (auto* button = widget->GetComponent<engine::Button>(); button && button->Press()) return;
  }
}

}  // namespace

void StartScreens() {
  UIPanelManager::InstallLinks();
  if (GameCommons::MainObj) GameCommons::MainObj->AddComponent<MainScript>();
}

MenuFocus& WindowFocus() {
  static MenuFocus focus;
  return focus;
}

QuitDialog& WindowQuitDialog() {
  static QuitDialog dialog;
  return dialog;
}

bool HandleWindowKeys(const engine::Input& input, const engine::UiAdOverlay* adverts) {
  using engine::Key;
  if (WindowQuitDialog().TakeConfirmed()) return true;
  GameCtrl* game = GameCtrl::Instance();
  if (input.FocusLostThisFrame()) {
    game->UpdateGameState(GameState::GamePause);  // refused unless hopping
    engine::DurableWriter::FlushSoon();           // the player may not come back
  }
  if (input.FocusLostThisFrame() || input.FocusGainedThisFrame()) {
    if (auto* revive = ShownView<DiedPanel>(PanelType::DiedPanel)) revive->HoldForFocus(input.FocusLostThisFrame());
  }
  // While the cat moves the arrows steer it; otherwise they move the focus between the buttons in front.
  // The calibration view takes the confirm keys as taps.
  auto* settings = ShownView<SettingPanel>(PanelType::SettingPanel);
  const bool tapping = settings && settings->Listening();
  const bool pressedFocused = WindowFocus().Update(input, !IsMovingState(game->GameState()) && !tapping);
  auto* pause = ShownView<PausePanel>(PanelType::PausePanel);
  // Start and the confirm keys continue only a paused run, never a pause screen shown over anything else.
  auto* pausedRun = game->GameState() == GameState::GamePause ? pause : nullptr;
  if (input.KeyPressedThisFrame(Key::PadStart)) {
    if (IsHoppingState(game->GameState())) {
      game->UpdateGameState(GameState::GamePause);
      return false;
    }
    if (pausedRun) {
      pausedRun->OnContinueBtn();
      return false;
    }
  }
  const bool confirm = !tapping && (input.KeyPressedThisFrame(Key::Space) || input.KeyPressedThisFrame(Key::Enter) ||
                                    input.KeyPressedThisFrame(Key::PadA));
  if (confirm && !pressedFocused) {
    auto* loading = ShownView<LoadingPanel>(PanelType::LoadingPanel);
    auto* home = ShownView<GamePanel>(PanelType::GamePanel);
    if (loading && loading->StartBtn && loading->StartBtn->GetGameObject()->ActiveInHierarchy()) {
      loading->OnStartBtn();
    } else if (home && TapWouldReach(home->startBtn)) {
      home->OnHandleStart();  // as the start area's touch: the run starts, or a revived run resumes
    } else if (pausedRun) {
      pausedRun->OnContinueBtn();
      return false;
    } else {
      PressPrimary();
    }
  }
  // Backspace and the controller's B go back as Esc does, but never quit the game.
  const bool escape = input.KeyPressedThisFrame(Key::Escape);
  const bool back = input.KeyPressedThisFrame(Key::Backspace) || input.KeyPressedThisFrame(Key::PadB);
  if (!escape && !back) return false;
  // An advert covers everything, so its close button is the way back; a run under it waits on the revive screen.
  if (CloseAdvert(adverts)) return false;
  if (IsHoppingState(game->GameState())) {
    game->UpdateGameState(GameState::GamePause);
    return false;
  }
  if (pause) {
    pause->OnContinueBtn();
    return false;
  }
  if (WindowQuitDialog().Shown()) {
    WindowQuitDialog().Close();
    return false;
  }
  // Nothing left to back out of: Esc asks before the game closes, and only the dialog's QUIT closes it.
  if (!BackOut() && escape) WindowQuitDialog().Ask();
  return false;
}

}  // namespace pawbeat::app
