/*
 * Keeps the shared list of enabled graphics and the defaults that drawable components inherit.
 * Live() hands out that same vector, so enabling or disabling a graphic while looping over it
 * invalidates the loop's iterators.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<Graphic*>& LiveList() {
  static std::vector<Graphic*> live;
  return live;
}
}  // namespace

const std::vector<Graphic*>& Graphic::Live() { return LiveList(); }

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::Awake() {
  // PopulateMesh and HitTest take their area from this component, so an object without one gets it
  // here.
  if (GetComponent<RectTransform>() == nullptr) GetGameObject()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() { LiveList().push_back(this); }

void Graphic::OnDisable() {
  auto& live = LiveList();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool Graphic::HitTest(glm::vec2 localPoint) const {
  const RectTransform* rect = GetRectTransform();
  return rect != nullptr && rect->Rect().Contains(localPoint);
}

bool Graphic::ReadFields(const nlohmann::json& fields, std::string& error) {
  return fields::ReadColor(fields, "color", color_, error) &&
         fields::ReadBool(fields, "raycastTarget", raycastTarget_, error);
}

}  // namespace engine
