#include "app/ScreenStartup.h"

#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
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
#include "game/ui/screens/GamePanel.h"
#include "game/ui/screens/LoadingPanel.h"
#include "game/ui/screens/PausePanel.h"

namespace pawbeat::app {
namespace {

template <typename View>
View* ShownView(PanelType type) {
  UIPanelManager* screens = UIPanelManager::Instance();
  return screens->IsPanelShown(type) ? screens->GetView<View>(type) : nullptr;
}

// Whether a touch on the widget's centre would reach it: shown, and nothing drawn over it (a dialog, an advert)
// takes the touch first.
bool TapWouldReach(engine::GameObject* widget) {
  if (widget == nullptr || !widget->ActiveInHierarchy()) return false;
  auto* rect = widget->GetComponent<engine::RectTransform>();
  if (rect == nullptr) return false;
  const auto corners = rect->WorldCorners();
  const engine::UiHit hit = engine::RaycastTopmost((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
  // The press goes to the nearest pointer-down handler above the topmost hit, as the event system sends it.
  return hit && engine::FindEventHandler<engine::IPointerDownHandler>(hit.Object()) == widget;
}

// The way out of each screen that Esc backs out of, as a player would tap it; the pause and result screens are not
// here (Esc continues a paused run; the result screen has no way back, only on).
struct WayOut {
  PanelType panel;
  const char* widget;
};
constexpr WayOut kWaysOut[] = {
    {PanelType::LackGoldPanel, "CloseBtn"},  {PanelType::GradePanel, "CloseBtn"},
    {PanelType::GradePanel, "FeedCloseBtn"}, {PanelType::SettingPanel, "CloseBtn"},
    {PanelType::SignPanel, "CloseBtn"},      {PanelType::RewardPanel, "ContinueBtn"},
    {PanelType::RewardPanel, "NoBtn"},       {PanelType::RewardPanel, "GiveUpBtn"},
    {PanelType::DailyPanel, "CloseBtn"},     {PanelType::StorePanel, "BackBtn"},
    {PanelType::SongPanel, "BackBtn"},
};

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

}  // namespace

void StartScreens() {
  UIPanelManager::InstallLinks();
  if (GameCommons::MainObj) GameCommons::MainObj->AddComponent<MainScript>();
}

bool HandleWindowKeys(const engine::Input& input) {
  GameCtrl* game = GameCtrl::Instance();
  if (input.FocusLostThisFrame()) game->UpdateGameState(GameState::GamePause);  // refused unless hopping
  if (input.KeyPressedThisFrame(engine::Key::Space)) {
    auto* loading = ShownView<LoadingPanel>(PanelType::LoadingPanel);
    auto* home = ShownView<GamePanel>(PanelType::GamePanel);
    if (loading && loading->StartBtn && loading->StartBtn->GetGameObject()->ActiveInHierarchy()) {
      loading->OnStartBtn();
    } else if (home && TapWouldReach(home->startBtn)) {
      home->OnHandleStart();  // as the start area's touch: the run starts, or a revived run resumes
    }
  }
  if (!input.KeyPressedThisFrame(engine::Key::Escape)) return false;
  if (IsHoppingState(game->GameState())) {
    game->UpdateGameState(GameState::GamePause);
    return false;
  }
  if (auto* pause = ShownView<PausePanel>(PanelType::PausePanel)) {
    pause->OnContinueBtn();
    return false;
  }
  return !BackOut();
}

}  // namespace pawbeat::app
