#pragma once
// The screen definitions, resource "Config/PanelConfig" (JSON):
//   { "panelArr": [ { "panelType": "GamePanel", "panelLayer": "FirstLayer", "LogicType": "GameLogic",
//                     "templatePath": "Panel/GamePanel" }, ... ] }
// Types and layers are written by name or by value. Loaded on first use and kept; GameReset drops it.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/config/PanelType.h"

namespace pawbeat {

struct PanelConfig {
  PanelType panelType = PanelType::None;
  PanelLayer panelLayer = PanelLayer::FirstLayer;
  std::string LogicType;     // class name of the screen's logic object
  std::string templatePath;  // resource path of the screen's view template
};

class PanelConfigAsset {
 public:
  static constexpr const char* kPath = "Config/PanelConfig";

  static inline std::unique_ptr<PanelConfigAsset> instance;
  std::vector<PanelConfig> panelArr;
  // Built by InitPanelDic when panelArr has entries; a later entry of the same type replaces an earlier one.
  std::optional<std::unordered_map<PanelType, PanelConfig>> panelDic;

  static PanelConfigAsset* Instance();
  // Reads the asset at `path` and builds panelDic; a missing or broken asset is logged and gives no entries.
  static std::unique_ptr<PanelConfigAsset> Load(const std::string& path);

  void InitPanelDic();
  // The entry, or nullptr after logging "the config is not in dic".
  const PanelConfig* GetPanelConfigByType(PanelType panelType) const;
};

}  // namespace pawbeat
