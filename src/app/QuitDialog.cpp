/*
 * Builds a confirmation dialog from a template on request, then shows and hides that same object.
 * Its buttons only set a flag or hide the dialog, and the caller learns of a confirmation by
 * polling TakeConfirmed. A flag shared with a component on the root turns false when the scene
 * destroys it, and is checked before the root is used.
 */
#include "app/QuitDialog.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"

namespace pawbeat::app {
namespace {

// Tells the dialog when the scene destroyed it, so it never touches a freed widget.
class QuitDialogLifetime final : public engine::Component {
 public:
  std::shared_ptr<bool> alive;

 protected:
  void OnDestroy() override {
    if (alive) *alive = false;
  }
};

// Null when the path or its Button is absent, and Ask then leaves that button unwired.
engine::Button* ButtonAt(engine::GameObject* root, const char* path) {
  engine::Transform* found = root->GetTransform()->Find(path);
  return found ? found->GetGameObject()->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

bool QuitDialog::Ask() {
  if (root_ == nullptr || !alive_ || !*alive_) {
    root_ = engine::Templates::Instantiate("Panel/QuitDialog");
    if (root_ == nullptr) {
      engine::Log::Error("quit dialog: Panel/QuitDialog does not load; Esc does not quit");
      return false;
    }
    alive_ = std::make_shared<bool>(true);
    root_->AddComponent<QuitDialogLifetime>()->alive = alive_;
    // Both listeners capture this, so the QuitDialog has to outlive any press of these buttons.
    if (auto* quit = ButtonAt(root_, "Card/QuitBtn")) quit->AddListener([this] { confirmed_ = true; });
    if (auto* stay = ButtonAt(root_, "Card/StayBtn")) stay->AddListener([this] { Close(); });
  }
  root_->SetActive(true);
  return true;
}

void QuitDialog::Close() {
  if (Shown()) root_->SetActive(false);
}

bool QuitDialog::Shown() const { return Root() != nullptr && root_->ActiveSelf(); }

bool QuitDialog::TakeConfirmed() {
  const bool confirmed = confirmed_;
  confirmed_ = false;
  return confirmed;
}

engine::GameObject* QuitDialog::Root() const { return alive_ && *alive_ ? root_ : nullptr; }

}  // namespace pawbeat::app
