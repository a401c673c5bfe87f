/*
 * Ties one calendar cell to its day index and paints it from two values handed in. The constructor
 * looks up the images once, and RefreshItem works on those cached pointers. A press just passes on
 * the index; the receiver decides whether it counts.
 */
#include "game/ui/screens/sign/SignItem.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace pawbeat {
namespace {

engine::Image* ChildImage(engine::Transform* parent, const char* name) {
  engine::Transform* child = parent ? parent->Find(name) : nullptr;
  return child ? child->GetGameObject()->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

SignItem::SignItem(engine::Transform* transform, int index, std::function<void(int)> callBack)
    : Index(index), callBack(std::move(callBack)), itemTrans(transform) {
  if (!itemTrans) return;
  maskImage = ChildImage(itemTrans, "Mask");  // a cell may have none
  redPoint = ChildImage(itemTrans, "RedPoint");
  if (!redPoint) engine::Log::Error("ui: sign item " + std::to_string(index) + " has no RedPoint");
  if (auto* button = itemTrans->GetGameObject()->GetComponent<engine::Button>()) {
    // The listener keeps `this`, so the item must stay at one address while the button can fire.
    button->AddListener([this] { OnHandleClick(); });
  }
}

void SignItem::OnHandleClick() {
  if (callBack) callBack(Index);
}

void SignItem::RefreshItem(int day, bool state) {
  if (redPoint) redPoint->GetGameObject()->SetActive(state && Index == day);
  if (!maskImage) return;
  const char* sprite = nullptr;
  // With day 2 claimable, cells 0 and 1 are finished, 2 is selected and later ones hide the mask.
  if (Index < day) {
    sprite = "sign_img_finish";
  } else if (Index == day && state) {
    sprite = "sign_img_select2";
  }
  maskImage->GetGameObject()->SetActive(sprite != nullptr);
  if (!sprite) return;
  maskImage->SetSprite(kAtlas, sprite);
  maskImage->SetNativeSize();
}

}  // namespace pawbeat
