/*
 * Walks object trees recursively: Visit to hand out graphics, Contains to find one object. Visit
 * keeps a single mask stack for the whole walk, so a visitor that wants the masks later must copy
 * them.
 */
#include "engine/ui/UiTraversal.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

void Visit(const GameObject& object, const Canvas& canvas, std::vector<const RectTransform*>& masks,
           const GraphicVisitor& visit) {
  if (!object.ActiveInHierarchy()) return;
  // The starting canvas is let through by identity. A disabled nested canvas does not cut the
  // walk, so its graphics draw with this one.
  if (const Canvas* own = object.GetComponent<Canvas>(); own != nullptr && own != &canvas && own->Enabled()) return;
  bool pushed = false;
  if (const auto* mask = object.GetComponent<RectMask2D>(); mask != nullptr && mask->Enabled()) {
    if (const auto* rect = object.GetComponent<RectTransform>()) {
      // Pushed before the components are visited, so a mask also clips graphics on its own object.
      masks.push_back(rect);
      pushed = true;
    }
  }
  for (const auto& component : object.Components()) {
    if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic != nullptr && graphic->Enabled()) {
      visit(*graphic, masks);
    }
  }
  const Transform* transform = object.GetTransform();
  for (int i = 0; i < transform->ChildCount(); ++i)
    Visit(*transform->GetChild(i)->GetGameObject(), canvas, masks, visit);
  if (pushed) masks.pop_back();
}

bool Contains(const GameObject& root, const GameObject* target) {
  // Only the address is compared; target is never dereferenced, so it may point to a destroyed
  // object.
  if (&root == target) return true;
  const Transform* transform = root.GetTransform();
  for (int i = 0; i < transform->ChildCount(); ++i) {
    if (Contains(*transform->GetChild(i)->GetGameObject(), target)) return true;
  }
  return false;
}

}  // namespace

void ForEachGraphicInDrawOrder(const Canvas& canvas, const GraphicVisitor& visit) {
  std::vector<const RectTransform*> masks;
  Visit(*canvas.GetGameObject(), canvas, masks, visit);
}

bool IsInLiveCanvas(const GameObject* object) {
  if (object == nullptr) return false;
  for (const Canvas* canvas : Canvas::LiveSorted()) {
    if (Contains(*canvas->GetGameObject(), object)) return true;
  }
  return false;
}

}  // namespace engine
