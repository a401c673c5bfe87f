/*
 * Keeps the list of live graphics and gives drawable components their shared defaults: a
 * RectTransform, a rectangular hit test and the colour and raycast fields. OnEnable stores the
 * slot that OnDisable uses to leave the list, so an override of either must still call it.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/base/OrderedLiveList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Thousands of rows of a long song list join and leave it: a slot each, not a search each.
OrderedLiveList<Graphic>& LiveList() {
  static OrderedLiveList<Graphic> live;
  return live;
}
}  // namespace

const std::vector<Graphic*>& Graphic::Live() { return LiveList().Items(); }

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::Awake() {
  if (GetComponent<RectTransform>() == nullptr) GetGameObject()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() { LiveList().Add(this, liveSlot_); }

void Graphic::OnDisable() { LiveList().Remove(liveSlot_); }

bool Graphic::HitTest(glm::vec2 localPoint) const {
  const RectTransform* rect = GetRectTransform();
  // The point is in the rectangle's own space, with the pivot at the origin.
  return rect != nullptr && rect->Rect().Contains(localPoint);
}

bool Graphic::ReadFields(const nlohmann::json& fields, std::string& error) {
  return fields::ReadColor(fields, "color", color_, error) &&
         fields::ReadBool(fields, "raycastTarget", raycastTarget_, error);
}

}  // namespace engine
