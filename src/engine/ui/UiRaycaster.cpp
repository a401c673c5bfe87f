/*
 * Searches the canvases from the top down and, within one, keeps the last graphic in drawing order
 * that passes the tests. The first canvas with a hit ends the search.
 */
#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

GameObject* UiHit::Object() const { return graphic ? graphic->GetGameObject() : nullptr; }

UiHit RaycastTopmost(glm::vec2 screenPoint) {
  std::vector<Canvas*> canvases = Canvas::LiveSorted();
  // UiRenderer::Render draws in LiveSorted order, so the reverse starts with the canvas drawn
  // last.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    const Camera* camera = canvas->RenderCamera();
    Graphic* topmost = nullptr;  // the last graphic hit in drawing order lies on top
    ForEachGraphicInDrawOrder(*canvas, [&](Graphic& graphic, const std::vector<const RectTransform*>& masks) {
      if (!graphic.RaycastTarget()) return;
      const RectTransform* rect = graphic.GetRectTransform();
      glm::vec2 local;
      // The tests short-circuit: HitTest reads `local` only after the conversion has succeeded.
      if (rect == nullptr ||
          !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, camera, local) ||
          !graphic.HitTest(local)) {
        return;
      }
      const bool masked = std::any_of(masks.begin(), masks.end(), [&](const RectTransform* mask) {
        return !RectTransformUtility::RectangleContainsScreenPoint(*mask, screenPoint, camera);
      });
      if (masked || !CanvasGroup::AllowsRaycasts(graphic.GetGameObject())) return;
      // The walk has no early exit, so a later graphic simply replaces an earlier one.
      topmost = &graphic;
    });
    if (topmost != nullptr) return UiHit{topmost, canvas, camera};
  }
  return UiHit{};
}

}  // namespace engine
