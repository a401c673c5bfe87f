#pragma once
// Convenience tweens of UI widgets: anchored position (both axes or one), size, fill amount, colour and alpha of
// graphics, alpha of fade groups. Each uses the widget as its target, so TweenManager::Kill(&widget) ends them.
// A widget must not be destroyed while its tweens run: kill them first.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/TweenManager.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class UICircleImage;

Tween TweenAnchorPos(RectTransform& rect, glm::vec2 end, float seconds, TweenManager& tweens = TweenManager::Main());
Tween TweenAnchorPosX(RectTransform& rect, float end, float seconds, TweenManager& tweens = TweenManager::Main());
Tween TweenAnchorPosY(RectTransform& rect, float end, float seconds, TweenManager& tweens = TweenManager::Main());
Tween TweenSizeDelta(RectTransform& rect, glm::vec2 end, float seconds, TweenManager& tweens = TweenManager::Main());
Tween TweenFillAmount(Image& image, float end, float seconds, TweenManager& tweens = TweenManager::Main());
Tween TweenFillPercent(UICircleImage& image, float end, float seconds, TweenManager& tweens = TweenManager::Main());
Tween TweenColor(Graphic& graphic, const glm::vec4& end, float seconds, TweenManager& tweens = TweenManager::Main());
Tween TweenFade(Graphic& graphic, float endAlpha, float seconds, TweenManager& tweens = TweenManager::Main());
Tween TweenFade(CanvasGroup& group, float endAlpha, float seconds, TweenManager& tweens = TweenManager::Main());

}  // namespace engine
