/*
 * Fills one store row with slots and passes refresh, select and teardown on to them. A row ends
 * either by Dispose, which destroys its object, or by Forget, which only drops the pointers.
 */
#include "game/ui/screens/store/StoreArrItem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace pawbeat {

StoreArrItem::StoreArrItem(engine::GameObject* row, int start, int count, StoreItem::ClickCallBack callBack,
                           const std::vector<PlayerInfo>& balls)
    : rowObj(row), startIndex(start) {
  if (!rowObj) return;
  rowTrans = rowObj->GetComponent<engine::RectTransform>();
  engine::Transform* trans = rowObj->GetTransform();
  for (int k = 0; k < 3; ++k) {
    if (k + 1 >= trans->ChildCount()) break;
    engine::GameObject* slot = trans->GetChild(k + 1)->GetGameObject();
    // With 2 balls, k = 0 and 1 get a StoreItem and k = 2 is switched off, so itemArr holds used
    // slots only.
    const bool used = k < count && k < static_cast<int>(balls.size());
    slot->SetActive(used);
    if (used) itemArr.push_back(std::make_unique<StoreItem>(slot, balls[static_cast<size_t>(k)], callBack));
  }
}

StoreArrItem::~StoreArrItem() = default;

void StoreArrItem::RefreshItemArr() {
  for (auto& item : itemArr) item->RefreshItem();
}

void StoreArrItem::SetItemSelect(int id) {
  for (auto& item : itemArr) item->SetSelectState(id);
}

void StoreArrItem::Dispose() {
  // Forget clears rowObj, so the pointer is kept here for the destroy.
  engine::GameObject* row = rowObj;
  Forget();  // the slots go with their row
  if (row) engine::GameObject::DestroyImmediate(row);
}

void StoreArrItem::Forget() {
  for (auto& item : itemArr) {
    // Without a slotObj, StoreItem::Dispose skips its own destroy and just lets go of its handler
    // and widgets.
    item->slotObj = nullptr;
    item->Dispose();
  }
  itemArr.clear();
  rowObj = nullptr;
  rowTrans = nullptr;
}

}  // namespace pawbeat
