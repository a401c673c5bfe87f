/*
 * Shows one daily chest from the progress record. The constructor finds the widgets once by child
 * name and paints them, and each later RefreshItem rereads the record.
 */
#include "game/ui/screens/daily/DailyItem.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/DailyListManager.h"
#include "game/progress/UserDataCtrl.h"

namespace pawbeat {

DailyItem::DailyItem(engine::Transform* transform, int index) : Index(index), itemTrans(transform) {
  if (transform) {
    if (engine::Transform* t = transform->Find("GoldNum")) GoldNum = t->GetGameObject()->GetComponent<engine::Text>();
    if (engine::Transform* t = transform->Find("Icon")) Icon = t->GetGameObject()->GetComponent<engine::Image>();
    if (engine::Transform* t = transform->Find("Mask")) Mask = t->GetGameObject();
  }
  // Also runs for a null transform: the widgets are then null and RefreshItem skips them.
  RefreshItem(0);
}

void DailyItem::RefreshItem(int /*value*/) {
  UserDataCtrl* user = UserDataCtrl::Instance();
  const DailyList* row = DailyListManager::Instance()->GetDailyListById(user->DailyIndex());
  if (GoldNum) {
    // The last chest keeps this "1", as do the first two when the level has no row.
    std::string text = "1";
    if (Index == 0 && row) text = std::to_string(row->num1);
    if (Index == 1 && row) text = std::to_string(row->num2);
    GoldNum->SetText(text);
  }
  // 0 is not reached, 1 reached, 2 claimed: at 1, chest 0 stays uncovered while chest 2 is already
  // covered.
  const int state = user->GetDailyDataByIndex(Index).lockState;
  // The first two are paid by themselves, so only a claimed one is covered; the last is covered once reached.
  if (Mask) Mask->SetActive(Index == 2 ? state != 0 : state == 2);
}

}  // namespace pawbeat
