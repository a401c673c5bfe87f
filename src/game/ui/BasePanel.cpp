/*
 * Builds a screen's view from its template, shows and hides it, and tears it down. InitPanel loads
 * the object through SetPanelLayer, caches its components and hands over to OnAwaken; the other
 * methods test panelObj and do nothing without it. View and object can die in either order, so
 * both hold link_, a small shared cell with a pointer back to the view, which whichever side goes
 * first sets to null.
 */
#include "game/ui/BasePanel.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Common.h"
#include "game/core/GameCommons.h"
#include "game/core/GameTools.h"
#include "game/ui/EventCallBack.h"
#include "game/ui/PanelContainer.h"

namespace pawbeat {

// Lets a view notice that its object went away without it (a scene reset), so it never touches a freed object.
class PanelObjectWatch : public engine::Component {
 public:
  std::shared_ptr<BasePanel*> link;

 protected:
  void OnDestroy() override {
    // ForgetObject drops the view's share of the cell, but this component's own share keeps the
    // cell alive during the call.
    if (link && *link) (*link)->ForgetObject();
  }
};

namespace {

engine::Transform* LayerRoot(PanelLayer layer) {
  switch (layer) {
    case PanelLayer::FirstLayer:
      return GameCommons::FirstLayer;
    case PanelLayer::SeondLayer:
      return GameCommons::SecondLayer;
    case PanelLayer::ThirdLayer:
      return GameCommons::ThirdLayer;
  }
  return nullptr;
}

}  // namespace

BasePanel::~BasePanel() { Unwatch(); }

void BasePanel::Unwatch() {
  // The null goes into the shared cell itself, so the watch sees it too; resetting link_ alone
  // would leave the watch with a dangling view pointer.
  if (link_) *link_ = nullptr;
  link_.reset();
}

void BasePanel::ForgetObject() {
  Unwatch();
  panelObj = nullptr;
  panelTrans = nullptr;
  panelContainer = nullptr;
}

// Also false when the object is active itself but one of its parents is not.
bool BasePanel::IsShown() const { return panelObj != nullptr && panelObj->ActiveInHierarchy(); }

void BasePanel::InitPanel(const PanelConfig& config) {
  panelLayer = config.panelLayer;
  panelType = config.panelType;
  SetPanelLayer(config.templatePath);
  if (!panelObj) {
    engine::Log::Error("the panel is null" + PanelTypeText(panelType));
    // OnAwaken is skipped here, so a derived view's widget pointers keep their null defaults.
    return;
  }
  panelTrans = panelObj->GetComponent<engine::RectTransform>();
  panelContainer = panelObj->GetComponent<PanelContainer>();
  // Must precede OnAwaken, where screens look up their widgets in the container by name.
  if (panelContainer) panelContainer->PackDic();
  OnAwaken();
}

void BasePanel::SetPanelLayer(const std::string& path) {
  engine::Transform* root = LayerRoot(panelLayer);
  if (!root) return;
  engine::GameObject* object = GameTools::ResourceLoad(path, root);
  if (!object) return;
  auto* rect = object->GetComponent<engine::RectTransform>();
  if (!rect) rect = object->AddComponent<engine::RectTransform>();
  rect->StretchToParent();
  panelObj = object;
  link_ = std::make_shared<BasePanel*>(this);
  object->AddComponent<PanelObjectWatch>()->link = link_;
}

void BasePanel::OnOpenPanel() {
  if (!panelObj) return;
  panelObj->SetActive(true);
  engine::Transform* transform = panelObj->GetTransform();
  transform->SetLocalPosition(glm::vec3(0.0f));
  transform->SetAsLastSibling();
  RefreshLanguage();
}

void BasePanel::ClosePanel() {
  if (!panelObj) return;
  panelObj->SetActive(false);
  panelObj->GetTransform()->SetLocalPosition(Common::HidePos);
}

void BasePanel::Dispose() {
  if (!panelObj) return;
  // Hidden at once: during its last 0.3 s a doomed screen must neither show nor take taps for a view that is gone.
  panelObj->SetActive(false);
  // The object outlives this call by kDestroyDelay, while BaseLogic frees the view right after it.
  // Cutting the link first means the late OnDestroy finds null instead of a freed view.
  Unwatch();
  engine::GameObject::Destroy(panelObj, kDestroyDelay);
  panelObj = nullptr;
  panelTrans = nullptr;
  panelContainer = nullptr;
}

void BasePanel::SendBtnClickMessage(PanelBtnType panelBtnType) {
  EventCallBack::Instance()->OnHandleBtnClick(panelBtnType);
}

}  // namespace pawbeat
