/*
 * Keeps one callback per registered button type and passes clicks on to it. A click is first
 * mapped to a registered type of its group, and that type is the key for the lookup.
 */
#include "game/ui/EventCallBack.h"

#include "engine/base/Log.h"

namespace pawbeat {

bool EventCallBack::RegisterEventCallBack(PanelBtnType panelBtnType, CallBack callBack) {
  if (panelBtnType == PanelBtnType::None) {
    engine::Log::Error("the panelBtnType is none");
    return false;
  }
  // Compares the exact value, not the group.
  if (Contains(panelBtnType)) {
    engine::Log::Error("the panel type is already exist" + PanelBtnTypeName(panelBtnType));
    return false;
  }
  btnCallBackDic.emplace(panelBtnType, std::move(callBack));
  return true;
}

void EventCallBack::RemoveEventCallBack(PanelBtnType panelBtnType) { btnCallBackDic.erase(panelBtnType); }

void EventCallBack::OnHandleBtnClick(PanelBtnType panelBtnType) {
  const PanelBtnType registered = GetPanelBtnType(panelBtnType);
  auto it = btnCallBackDic.find(registered);
  if (registered == PanelBtnType::None || it == btnCallBackDic.end()) {
    engine::Log::Error("the panelBtnType is none" + PanelBtnTypeName(panelBtnType));
    return;
  }
  // Calling an empty std::function would throw, so such an entry ends here.
  if (!it->second) return;
  // A copy: the callback may remove its own entry while it runs.
  CallBack callBack = it->second;
  callBack(panelBtnType);
}

PanelBtnType EventCallBack::GetPanelBtnType(PanelBtnType panelBtnType) const {
  // The map is ordered by value, so the lowest match wins.
  for (const auto& [type, callBack] : btnCallBackDic) {
    if (IsSameType(type, panelBtnType)) return type;
  }
  return PanelBtnType::None;
}

}  // namespace pawbeat
