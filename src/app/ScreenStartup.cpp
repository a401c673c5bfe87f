#include "app/ScreenStartup.h"

#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/GameCommons.h"
#include "game/core/MainScript.h"
#include "game/gameplay/GameCtrl.h"
#include "game/ui/screens/LoadingPanel.h"
#include "game/ui/screens/PausePanel.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat::app {
namespace {

template <typename View>
View* ShownView(PanelType type) {
  UIPanelManager* screens = UIPanelManager::Instance();
  return screens->IsPanelShown(type) ? screens->GetView<View>(type) : nullptr;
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
    if (auto* loading = ShownView<LoadingPanel>(PanelType::LoadingPanel)) {
      if (loading->StartBtn && loading->StartBtn->GetGameObject()->ActiveInHierarchy()) loading->OnStartBtn();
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
  return true;
}

}  // namespace pawbeat::app
