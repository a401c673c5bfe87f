#pragma once
// The view half of a screen: the copy of its template under the UI root of its layer, and the widgets found on it.
// A view is made once, when its screen first opens; afterwards it is only shown (active, at the origin, on top
// of its layer) and hidden (inactive, parked at the hide position). Every call is harmless on a view whose
// template could not be made: it simply has no object.

#include <memory>
#include <string>

#include "game/config/PanelConfigAsset.h"
#include "game/ui/PanelBtnType.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace pawbeat {

class PanelContainer;
class PanelObjectWatch;

class BasePanel {
 public:
  static constexpr float kDestroyDelay = 0.3f;

  BasePanel() = default;
  virtual ~BasePanel();
  BasePanel(const BasePanel&) = delete;
  BasePanel& operator=(const BasePanel&) = delete;

  PanelType panelType = PanelType::None;
  PanelLayer panelLayer = PanelLayer::FirstLayer;
  engine::GameObject* panelObj = nullptr;
  engine::RectTransform* panelTrans = nullptr;
  PanelContainer* panelContainer = nullptr;

  // Where each screen fetches its widgets through the container and wires its buttons.
  virtual void OnAwaken() {}
  virtual void ForceRefresh() { RefreshLanguage(); }
  virtual void RefreshLanguage() {}
  // Shows the screen on top of its layer; overrides call this first.
  virtual void OnOpenPanel();
  // Hides and parks the screen; overrides do their own clean-up, then call this.
  virtual void ClosePanel();
  // Destroys the object 0.3 s later and forgets it.
  virtual void Dispose();

  // Copies layer and type, makes the template's copy under the layer's root, finds the container, then OnAwaken.
  void InitPanel(const PanelConfig& config);
  // The template at `path` under the UI root of panelLayer, stretched over it; no object for an unknown layer.
  void SetPanelLayer(const std::string& path);
  void SendBtnClickMessage(PanelBtnType panelBtnType);

  // Shown: the object exists and is active.
  bool IsShown() const;

 private:
  friend class PanelObjectWatch;
  // The object was destroyed behind the view's back (the scene was emptied): forget it.
  void ForgetObject();
  void Unwatch();

  // Shared with the watch on the object; cleared when either side goes, so neither reaches a freed other.
  std::shared_ptr<BasePanel*> link_;
};

}  // namespace pawbeat
