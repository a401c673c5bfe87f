#include "game/ui/screens/dialogs/TipPanel.h"

#include <utility>

#include "engine/base/Strings.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

using TipCallBack = MessageManager::CallBack<std::string>;

}  // namespace

TipPanel::~TipPanel() {
  Unlisten();
  tweener.Kill();
}

void TipPanel::OnAwaken() {
  TipTrans = panelContainer->Get<engine::GameObject>("TipTrans");
  Text = panelContainer->Get<engine::Text>("Text");
  messages_.Listen(MessageNames::OnHandleTip, TipCallBack::Bind<&TipPanel::OnHandleTip>(this));
}

void TipPanel::OnHandleTip(std::string text) {
  message_ = std::move(text);
  RefreshLanguage();
  tweener.Kill();
  if (!TipTrans) return;
  engine::Transform* bubble = TipTrans->GetTransform();
  bubble->SetLocalPosition(glm::vec3(0.0f));
  tweener = engine::TweenLocalPositionY(*bubble, kRiseTo, kRiseSeconds).OnComplete([] {
    UIPanelManager::Instance()->ClosePanel(PanelType::TipPanel);
  });
}

void TipPanel::RefreshLanguage() {
  // Messages come in English (the log keeps them so); the player reads them in the shown language.
  if (Text && !message_.empty()) Text->SetText(engine::Strings::LocalizeMessage(message_));
}

void TipPanel::ClosePanel() {
  tweener.Kill();
  BasePanel::ClosePanel();
}

void TipPanel::Dispose() {
  Unlisten();
  tweener.Kill();
  BasePanel::Dispose();
}

void TipPanel::Unlisten() { messages_.RemoveAll(); }

}  // namespace pawbeat
