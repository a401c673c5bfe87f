#pragma once
// The button registry: each screen's logic registers one click callback under its group value (GamePanel = 100,
// CelebratePanel = 300 ...), and a click of any button is routed to the callback registered in the same group
// (303 -> 300, 2550 -> 2500).

#include <cstdint>
#include <functional>
#include <map>

#include "game/core/Singleton.h"
#include "game/ui/PanelBtnType.h"

namespace pawbeat {

class EventCallBack : public Singleton<EventCallBack> {
 public:
  using CallBack = std::function<void(PanelBtnType)>;
  static constexpr std::int32_t STEP = 100;

  // Refuses None ("the panelBtnType is none") and a type already registered ("the panel type is already exist"
  // + name); true when stored.
  bool RegisterEventCallBack(PanelBtnType panelBtnType, CallBack callBack);
  void RemoveEventCallBack(PanelBtnType panelBtnType);
  // Calls the callback of the registered type in the clicked value's group with the clicked value; logs
  // "the panelBtnType is none" + name when no registered type shares the group. An empty callback is ignored.
  void OnHandleBtnClick(PanelBtnType panelBtnType);

  // The first registered type (in value order) of the same group, or None.
  PanelBtnType GetPanelBtnType(PanelBtnType panelBtnType) const;
  static bool IsSameType(PanelBtnType a, PanelBtnType b) { return PanelBtnGroup(a) == PanelBtnGroup(b); }

  bool Contains(PanelBtnType panelBtnType) const { return btnCallBackDic.count(panelBtnType) != 0; }

  std::map<PanelBtnType, CallBack> btnCallBackDic;
};

}  // namespace pawbeat
