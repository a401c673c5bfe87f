#include "game/ui/CoveredScreens.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/BasePanel.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

engine::GameObject* ViewObject(PanelType screen) {
  BasePanel* view = UIPanelManager::HasInstance() ? UIPanelManager::Instance()->GetView<BasePanel>(screen) : nullptr;
  return view ? view->panelObj : nullptr;
}

}  // namespace

void CoveredScreens::Cover(std::initializer_list<PanelType> screens) {
  Uncover();
  for (PanelType screen : screens) {
    engine::GameObject* view = ViewObject(screen);
    if (!view || !UIPanelManager::Instance()->IsPanelShown(screen)) continue;
    // A group of its own, so the screen's own fades keep working underneath.
    auto* group = view->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
    covered_.emplace_back(screen, group);
  }
}

void CoveredScreens::Uncover() {
  for (const auto& [screen, group] : covered_) {
    // The view may have been made anew meanwhile: only a group still found on the current view is ours to remove.
    engine::GameObject* view = ViewObject(screen);
    if (!view) continue;
    const auto groups = view->GetComponents<engine::CanvasGroup>();
    if (std::find(groups.begin(), groups.end(), group) != groups.end()) view->RemoveComponent(group);
  }
  covered_.clear();
}

}  // namespace pawbeat
