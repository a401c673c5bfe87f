#pragma once
// "Quit Pawbeat?": what Esc on the home screen opens instead of closing the game at once. Its QUIT button is the
// only way the game closes from the keys; KEEP PLAYING, Esc and Backspace close the dialog again. The dialog is a
// template of its own (Panel/QuitDialog) on a canvas above the screens, made the first time it is asked for and
// rebuilt when a scene reset took it.

#include <memory>

namespace engine {
class GameObject;
}

namespace pawbeat::app {

class QuitDialog {
 public:
  // Shows the dialog (false, with one error line, when its template does not load).
  bool Ask();
  void Close();
  bool Shown() const;
  // True once, after QUIT was pressed.
  bool TakeConfirmed();
  // The dialog's root while it lives (tests press its buttons); nullptr otherwise.
  engine::GameObject* Root() const;

 private:
  std::shared_ptr<bool> alive_;
  engine::GameObject* root_ = nullptr;
  bool confirmed_ = false;
};

}  // namespace pawbeat::app
