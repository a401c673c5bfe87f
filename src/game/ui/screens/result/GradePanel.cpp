/*
 * Switches between a rating view and a feedback form and leads both to a close. Five stars try the
 * store, four open the form, and both buttons of the form end in Thank. Each touch of a reason
 * goes through OnHandleItemClick, which repaints the whole row from one index, so two reasons
 * cannot be lit together.
 */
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
#include "game/ui/ScreenTables.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat {
namespace {

void Close() { UIPanelManager::Instance()->ClosePanel(PanelType::GradePanel); }

}  // namespace

void GradePanel::OnAwaken() {
  static constexpr WidgetSlot<GradePanel> kWidgets[] = {
      {"CloseBtn", Into<&GradePanel::CloseBtn>},         {"FourBtn", Into<&GradePanel::FourBtn>},
      {"FiveBtn", Into<&GradePanel::FiveBtn>},           {"SubmitBtn", Into<&GradePanel::SubmitBtn>},
      {"FeedCloseBtn", Into<&GradePanel::FeedCloseBtn>}, {"Anchor", Into<&GradePanel::Anchor>},
      {"FeedAnchor", Into<&GradePanel::FeedAnchor>},     {"SeasonTrans", Into<&GradePanel::SeasonTrans>},
  };
  // The rating screen plays no sounds. Sending the form and leaving it both thank the player.
  static constexpr ButtonSlot<GradePanel> kButtons[] = {
      {Into<&GradePanel::CloseBtn>, Call<&GradePanel::OnHandleCloseBtn>, Click::Silent},
      {Into<&GradePanel::FourBtn>, Call<&GradePanel::OnHandleFourBtn>, Click::Silent},
      {Into<&GradePanel::FiveBtn>, Call<&GradePanel::OnHandleFiveBtn>, Click::Silent},
      {Into<&GradePanel::SubmitBtn>, Call<&GradePanel::OnHandleSubmitBtn>, Click::Silent},
      {Into<&GradePanel::FeedCloseBtn>, Call<&GradePanel::OnHandleSubmitBtn>, Click::Silent},
  };
  BindWidgets(*this, panelContainer, "GradePanel", kWidgets);
  WireButtons(*this, kButtons);

  // Without the reasons' parent itemArr stays empty, and the rest of the screen is unaffected.
  if (!SeasonTrans) return;
  engine::Transform* reasons = SeasonTrans->GetTransform();
  // The child order gives each item its index, the same number a touch hands to selectIndex.
  for (int i = 0; i < reasons->ChildCount(); ++i) {
    itemArr.push_back(
        std::make_unique<GradeItem>(reasons->GetChild(i), i, [this](int index) { OnHandleItemClick(index); }));
  }
}

void GradePanel::OnOpenPanel() {
  BasePanel::OnOpenPanel();
  // Each opening starts from the rating view, since the last visit may have left the form up.
  ShowFeedback(false);
}

void GradePanel::ShowFeedback(bool feedback) {
  SetActive(Anchor, !feedback);
  SetActive(FeedAnchor, feedback);
  // -1 matches no item, so a reason picked on an earlier visit is no longer lit.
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
  // The tip panel opens before its text is broadcast, so that it is there to receive it.
  UIPanelManager::Instance()->OpenPanel(PanelType::TipPanel);
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleTip, std::string(kThanks));
  Close();
}

void GradePanel::OnHandleCloseBtn() { Close(); }

}  // namespace pawbeat
