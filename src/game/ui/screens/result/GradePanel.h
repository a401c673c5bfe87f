#pragma once
// The rating screen, offered once: five stars lead to this app's store page; fewer lead to a feedback form of
// reasons to pick from, acknowledged with a thank-you tip. The choice is neither stored nor sent, and nothing in
// the progress record changes. It plays no sounds.

#include <memory>
#include <vector>

#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"
#include "game/ui/screens/result/GradeItem.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace pawbeat {

class GradePanel : public BasePanel {
 public:
  static constexpr const char* kThanks = "Thanks for your feedback！";  // full-width "!"

  void OnAwaken() override;
  void OnOpenPanel() override;

  // The rating view ("Anchor") or the feedback form ("FeedAnchor").
  void ShowFeedback(bool feedback);
  void OnHandleItemClick(int index);

  void OnHandleFiveBtn();
  void OnHandleFourBtn();
  void OnHandleSubmitBtn();
  // The thanks tip, then close.
  void Thank();
  void OnHandleCloseBtn();

  engine::Button* CloseBtn = nullptr;
  engine::Button* FourBtn = nullptr;
  engine::Button* FiveBtn = nullptr;
  engine::Button* SubmitBtn = nullptr;
  engine::Button* FeedCloseBtn = nullptr;
  engine::GameObject* Anchor = nullptr;
  engine::GameObject* FeedAnchor = nullptr;
  engine::RectTransform* SeasonTrans = nullptr;
  std::vector<std::unique_ptr<GradeItem>> itemArr;
  int selectIndex = -1;  // the highlighted reason; -1 none
};

class GradeLogic : public BaseLogic {
 public:
  void SetLogicBtnType() override { btnType = PanelBtnType::GradePanel; }
};

}  // namespace pawbeat
