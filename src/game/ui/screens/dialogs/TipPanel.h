#pragma once
// The tip screen: a one-line bubble that floats up for a second and closes itself. It listens from its first
// opening on, so senders open it before they send "OnHandleTip".

#include <string>

#include "engine/tween/Tween.h"
#include "game/core/MessageSubscriptions.h"
#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace pawbeat {

class TipPanel : public BasePanel {
 public:
  static constexpr float kRiseTo = 200.0f;
  static constexpr float kRiseSeconds = 1.0f;

  ~TipPanel() override;

  void OnAwaken() override;
  void ClosePanel() override;
  void Dispose() override;

  void OnHandleTip(std::string text);
  // The notice shown, again in the language now shown.
  void RefreshLanguage() override;

  engine::GameObject* TipTrans = nullptr;
  engine::Text* Text = nullptr;
  engine::Tween tweener;

 private:
  std::string message_;            // the notice as it came, in English
  MessageSubscriptions messages_;  // every bus listener of the screen, removed together
};

class TipLogic : public BaseLogic {
 public:
  void SetLogicBtnType() override { btnType = PanelBtnType::TipPanel; }
};

}  // namespace pawbeat
