/*
 * Ties one reason's button and text to a callback and paints its highlight. The constructor finds
 * the widgets, and a touch only passes the item's index on; the highlight itself waits for a call
 * to Refresh.
 */
#include "game/ui/screens/result/GradeItem.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace pawbeat {

GradeItem::GradeItem(engine::Transform* trans, int index, std::function<void(int)> onTouched)
    : itemTrans(trans), callBack(std::move(onTouched)), Index(index) {
  if (!itemTrans) return;
  engine::GameObject* object = itemTrans->GetGameObject();
  seasonBtn = object->GetComponentInChildren<engine::Button>(true);
  seasonText = object->GetComponentInChildren<engine::Text>(true);
  if (seasonBtn) seasonImage = seasonBtn->GetGameObject()->GetComponent<engine::Image>();
  if (!seasonBtn) engine::Log::Error("GradeItem: the reason " + object->Name() + " has no button");
  if (seasonText) seasonText->SetColor(defaultColor);
  // The listener holds this, so the item must stay at its address for as long as the button can
  // fire.
  if (seasonBtn)
    seasonBtn->AddListener([this] {
      if (callBack) callBack(Index);
    });
}

// An index of -1 matches no item and so clears the highlight.
void GradeItem::Refresh(int selectedIndex) {
  const bool selected = selectedIndex == Index;
  if (seasonText) seasonText->SetColor(selected ? glm::vec4(1.0f) : defaultColor);
  if (seasonImage) seasonImage->SetSprite(kAtlas, selected ? kSelectedSprite : kSprite);
}

}  // namespace pawbeat
