#include "game/ui/screens/result/GradePanel.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AppLinks.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/ui/NullSafe.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

void Close() { UIPanelManager::Instance()->ClosePanel(PanelType::GradePanel); }

}  // namespace

void GradePanel::OnAwaken() {
  CloseBtn = panelContainer->Get<engine::Button>("CloseBtn");
  FourBtn = panelContainer->Get<engine::Button>("FourBtn");
  FiveBtn = panelContainer->Get<engine::Button>("FiveBtn");
  SubmitBtn = panelContainer->Get<engine::Button>("SubmitBtn");
  FeedCloseBtn = panelContainer->Get<engine::Button>("FeedCloseBtn");
  Anchor = panelContainer->Get<engine::GameObject>("Anchor");
  FeedAnchor = panelContainer->Get<engine::GameObject>("FeedAnchor");
  SeasonTrans = panelContainer->Get<engine::RectTransform>("SeasonTrans");
  if (CloseBtn) CloseBtn->AddListener([this] { OnHandleCloseBtn(); });
  if (FourBtn) FourBtn->AddListener([this] { OnHandleFourBtn(); });
  if (FiveBtn) FiveBtn->AddListener([this] { OnHandleFiveBtn(); });
  // Sending the form and leaving it both thank the player.
  if (SubmitBtn) SubmitBtn->AddListener([this] { OnHandleSubmitBtn(); });
  if (FeedCloseBtn) FeedCloseBtn->AddListener([this] { OnHandleSubmitBtn(); });

  if (!SeasonTrans) return;
  engine::Transform* reasons = SeasonTrans->GetTransform();
  for (int i = 0; i < reasons->ChildCount(); ++i) {
    itemArr.push_back(
        std::make_unique<GradeItem>(reasons->GetChild(i), i, [this](int index) { OnHandleItemClick(index); }));
  }
}

void GradePanel::OnOpenPanel() {
  BasePanel::OnOpenPanel();
  ShowFeedback(false);
}

void GradePanel::ShowFeedback(bool feedback) {
  SetActive(Anchor, !feedback);
  SetActive(FeedAnchor, feedback);
  if (feedback) OnHandleItemClick(-1);
}

void GradePanel::OnHandleItemClick(int index) {
  selectIndex = index;
  for (const auto& item : itemArr) item->Refresh(index);
}

void GradePanel::OnHandleFiveBtn() {
  // Without a store page that opens (none set, or refused with its line) the player is still thanked.
  if (!AppLinks::HasStorePage() || !AppLinks::OpenStore()) {
    Thank();
    return;
  }
  Close();
}

void GradePanel::OnHandleFourBtn() { ShowFeedback(true); }

void GradePanel::OnHandleSubmitBtn() { Thank(); }

void GradePanel::Thank() {
  UIPanelManager::Instance()->OpenPanel(PanelType::TipPanel);
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleTip, std::string(kThanks));
  Close();
}

void GradePanel::OnHandleCloseBtn() { Close(); }

}  // namespace pawbeat
