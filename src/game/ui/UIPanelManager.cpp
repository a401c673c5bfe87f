#include "game/ui/UIPanelManager.h"

#include "engine/base/Log.h"
#include "game/core/PanelLinks.h"
#include "game/ui/PanelClasses.h"

namespace pawbeat {

void UIPanelManager::Init() {
  panelConfigScript = PanelConfigAsset::Instance();
  panelDic.clear();
  RegisterPanelClasses();
}

void UIPanelManager::OpenPanel(PanelType panelType) {
  auto cached = panelDic.find(panelType);
  if (cached != panelDic.end()) {
    cached->second->OpenPanel();
    return;
  }
  // After Dispose the definitions are fetched again rather than read through a dropped pointer.
  if (!panelConfigScript) panelConfigScript = PanelConfigAsset::Instance();
  const PanelConfig* found = panelConfigScript ? panelConfigScript->GetPanelConfigByType(panelType) : nullptr;
  if (!found) {
    engine::Log::Error("the panel type is not exist" + PanelTypeText(panelType));
    return;
  }
  const PanelConfig config = *found;
  std::unique_ptr<BaseLogic> logic = PanelClasses::CreateLogic(config.LogicType);
  if (!logic) {
    engine::Log::Error("the logicType is null or is not the subClass of baselogic");
    return;
  }
  // Cached before its view is made, so a screen that opens or closes itself while it is being made reaches
  // this logic instead of making a second one.
  BaseLogic* made = logic.get();
  panelDic[panelType] = std::move(logic);
  made->InitPanel(config);
}

void UIPanelManager::ClosePanel(PanelType panelType) {
  auto cached = panelDic.find(panelType);
  if (cached == panelDic.end()) {
    engine::Log::Info("the Panel type is not in dic" + PanelTypeText(panelType));
    return;
  }
  cached->second->ClosePanel();
}

void UIPanelManager::DestroyPanel(PanelType panelType) {
  auto cached = panelDic.find(panelType);
  if (cached == panelDic.end()) {
    engine::Log::Info("the Panel type is not in dic" + PanelTypeText(panelType));
    return;
  }
  std::unique_ptr<BaseLogic> logic = std::move(cached->second);
  panelDic.erase(cached);
  logic->Dispose();
}

void UIPanelManager::RefreshLanguage() {
  std::vector<BaseLogic*> logics;
  for (auto& [type, logic] : panelDic) logics.push_back(logic.get());
  for (BaseLogic* logic : logics) logic->ForeceRefresh();
}

void UIPanelManager::Dispose() {
  panelConfigScript = nullptr;
  std::map<PanelType, std::unique_ptr<BaseLogic>> disposed;
  disposed.swap(panelDic);
  for (auto& [type, logic] : disposed) logic->Dispose();
}

BaseLogic* UIPanelManager::GetLogic(PanelType panelType) const {
  auto cached = panelDic.find(panelType);
  return cached == panelDic.end() ? nullptr : cached->second.get();
}

bool UIPanelManager::IsPanelShown(PanelType panelType) const {
  BaseLogic* logic = GetLogic(panelType);
  return logic && logic->uiPanel && logic->uiPanel->IsShown();
}

void UIPanelManager::InstallLinks() {
  // The manager is looked up at each call: a game reset replaces it while the slots may live on.
  PanelLinks::OpenPanel = [](PanelType type) { Instance()->OpenPanel(type); };
  PanelLinks::ClosePanel = [](PanelType type) { Instance()->ClosePanel(type); };
}

}  // namespace pawbeat
