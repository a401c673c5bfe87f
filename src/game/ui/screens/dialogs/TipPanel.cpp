/*
 * Shows a notice received over the message bus and lets the end of its animation close the screen.
 * OnAwaken binds the widgets and subscribes; each message then replaces the text and restarts the
 * rise. The single tween handle is shared with closing, disposal and destruction, which all stop
 * it.
 */
#include "game/ui/screens/dialogs/TipPanel.h"

#include <utility>

#include "engine/base/Strings.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "game/core/MessageNames.h"
#include "game/ui/NullSafe.h"
#include "game/ui/ScreenTables.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {

TipPanel::~TipPanel() {
  messages_.RemoveAll();
  tweener.Kill();
}

void TipPanel::OnAwaken() {
  static constexpr WidgetSlot<TipPanel> kWidgets[] = {
      {"TipTrans", Into<&TipPanel::TipTrans>},
      {"Text", Into<&TipPanel::Text>},
  };
  static constexpr MessageSlot<TipPanel> kMessages[] = {
      {MessageNames::OnHandleTip, Call<&TipPanel::OnHandleTip>},
  };
  BindWidgets(*this, panelContainer, "TipPanel", kWidgets);
  ListenAll(*this, messages_, kMessages);
}

void TipPanel::OnHandleTip(std::string text) {
  message_ = std::move(text);
  RefreshLanguage();
  // The running rise is dropped before the bubble goes back to the origin, so a second tip climbs
  // the full 200 units and no two tweens pull on one height.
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
  messages_.RemoveAll();
  tweener.Kill();
  BasePanel::Dispose();
}

}  // namespace pawbeat
