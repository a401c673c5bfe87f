#pragma once
// The song list's logic. Each visit to the list (not a reopening while it is in view) may open one more screen by
// itself, at most one: the rating screen once in the record's life (after the third result screen), else the day's
// sign-in calendar, else the day's daily challenge; never for a new player or before the second run.

#include "game/ui/BaseLogic.h"

namespace pawbeat {

class SongLogic : public BaseLogic {
 public:
  void SetLogicBtnType() override { btnType = PanelBtnType::SongPanel; }
  void OnAwaken() override;
  void OpenPanel() override;

  // The screen that opens by itself now, or PanelType::None; the record notes it as shown.
  static PanelType TakeAutomaticPanel();

  int celebrateCount = 0;

 private:
  bool opened_ = false;  // the first open comes while the new view is still active from its template
};

}  // namespace pawbeat
