#pragma once
// One row of the store: made from "Panel/UIItem/StoreItem", whose children 1, 2 and 3 are the three slots (child
// 0 is the row's own decoration). Slots past the row's balls are switched off.

#include <memory>
#include <vector>

#include "game/config/PlayerInfo.h"
#include "game/ui/screens/store/StoreItem.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace pawbeat {

class StoreArrItem {
 public:
  // The row object (already under the content), the position of its first ball in the store's list, how many
  // of `balls` it shows, and the handler every slot reports to.
  StoreArrItem(engine::GameObject* rowObj, int startIndex, int count, StoreItem::ClickCallBack callBack,
               const std::vector<PlayerInfo>& balls);
  ~StoreArrItem();
  StoreArrItem(const StoreArrItem&) = delete;
  StoreArrItem& operator=(const StoreArrItem&) = delete;

  void RefreshItemArr();
  void SetItemSelect(int id);
  // Disposes every slot and destroys the row object.
  void Dispose();
  // Forgets the objects without touching them (they went with the screen's object).
  void Forget();

  engine::GameObject* rowObj = nullptr;
  engine::RectTransform* rowTrans = nullptr;
  int startIndex = 0;
  std::vector<std::unique_ptr<StoreItem>> itemArr;
};

}  // namespace pawbeat
