#pragma once
// Opens, closes and caches the screens by PanelType. A screen is made the first time it opens, from its row in
// "Config/PanelConfig" (layer, logic class, view template); afterwards it is only shown and hidden, never rebuilt.
// Failures are one log line each and change nothing:
//   no row                    "the panel type is not exist" + type (after the asset's "the config is not in dic")
//   logic class unknown       "the logicType is null or is not the subClass of baselogic"
//   view class unknown        "the panelType is null or the panelType is subClass of BasePanel" + type
//   template not made         "the panel is null" + type
//   close/destroy of a screen that was never opened: "the Panel type is not in dic" + type (information)
// A screen whose view failed stays cached as a logic without a view: opening it again shows nothing.

#include <map>
#include <memory>

#include "game/config/PanelConfigAsset.h"
#include "game/core/Singleton.h"
#include "game/ui/BaseLogic.h"

namespace pawbeat {

class UIPanelManager : public Singleton<UIPanelManager> {
 public:
  // Loads the screen definitions and registers the game's screen classes.
  void Init() override;

  void OpenPanel(PanelType panelType);
  void ClosePanel(PanelType panelType);
  // Disposes of a screen and forgets it; its next open makes it again. Not from inside that screen's own calls.
  void DestroyPanel(PanelType panelType);
  // ForeceRefresh on every cached screen.
  void RefreshLanguage();
  // Drops the definitions and disposes of every cached screen.
  void Dispose() override;

  // The cached logic, or nullptr.
  BaseLogic* GetLogic(PanelType panelType) const;
  // The cached screen's view as its own class, or nullptr (not made yet, no view, or another class).
  template <typename View>
  View* GetView(PanelType panelType) const {
    BaseLogic* logic = GetLogic(panelType);
    return logic ? dynamic_cast<View*>(logic->uiPanel.get()) : nullptr;
  }
  // The screen is cached, has a view object, and that object is active.
  bool IsPanelShown(PanelType panelType) const;

  // Routes the run's screen requests (PanelLinks::OpenPanel/ClosePanel) to this manager. Nothing installs it at
  // start-up yet: until the run's screens exist, the headless runner fills those slots to stand in for the player.
  static void InstallLinks();

  std::map<PanelType, std::unique_ptr<BaseLogic>> panelDic;
  PanelConfigAsset* panelConfigScript = nullptr;
};

}  // namespace pawbeat
