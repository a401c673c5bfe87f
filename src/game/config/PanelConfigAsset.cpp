/*
 * Reads the screen definitions from JSON and answers lookups by panel type. Instance loads them on
 * demand, Load gathers the usable entries in panelArr, and InitPanelDic copies those into the map
 * that GetPanelConfigByType searches. Code that changes panelArr must call InitPanelDic again
 * before lookups see the change.
 */
#include "game/config/PanelConfigAsset.h"

#include "engine/base/Log.h"
#include "game/config/AssetJson.h"
#include "game/core/GameReset.h"

namespace pawbeat {

PanelConfigAsset* PanelConfigAsset::Instance() {
  if (!instance) {
    // The static initialiser runs once per process, so loading again after a reset does not
    // register a second callback.
    static bool registered = (GameReset::RegisterRelease([] { instance.reset(); }), true);
    (void)registered;
    instance = Load(kPath);
  }
  return instance.get();
}

std::unique_ptr<PanelConfigAsset> PanelConfigAsset::Load(const std::string& path) {
  auto asset = std::make_unique<PanelConfigAsset>();
  if (auto document = asset::LoadDocument(path)) {
    nlohmann::json panels = asset::ArrayMember(*document, "panelArr", path);
    for (std::size_t i = 0; i < panels.size(); ++i) {
      const nlohmann::json& entry = panels[i];
      auto type = entry.is_object() ? asset::EnumMember(entry, "panelType", kPanelTypeNames) : std::nullopt;
      if (!type) {
        asset::LogBadEntry(path, "panelArr", i, "no known panelType");
        continue;
      }
      PanelConfig config;
      config.panelType = *type;
      // A missing layer keeps the FirstLayer default; a layer that is present but unknown drops
      // the whole entry.
      if (entry.contains("panelLayer")) {
        auto layer = asset::EnumMember(entry, "panelLayer", kPanelLayerNames);
        if (!layer) {
          asset::LogBadEntry(path, "panelArr", i, "no known panelLayer");
          continue;
        }
        config.panelLayer = *layer;
      }
      config.LogicType = asset::TextMember(entry, "LogicType");
      config.templatePath = asset::TextMember(entry, "templatePath");
      asset->panelArr.push_back(std::move(config));
    }
  }
  asset->InitPanelDic();
  return asset;
}

void PanelConfigAsset::InitPanelDic() {
  panelDic.reset();
  // Without entries panelDic stays nullopt, and lookups then take the same error path as for an
  // unknown type.
  if (panelArr.empty()) return;
  panelDic.emplace();
  for (const PanelConfig& config : panelArr) (*panelDic)[config.panelType] = config;
}

const PanelConfig* PanelConfigAsset::GetPanelConfigByType(PanelType panelType) const {
  if (panelDic) {
    auto it = panelDic->find(panelType);
    // The pointer refers into the map, so it is invalid once InitPanelDic runs again or the asset
    // is released.
    if (it != panelDic->end()) return &it->second;
  }
  engine::Log::Error("the config is not in dic");
  return nullptr;
}

}  // namespace pawbeat
