/*
 * Makes tweens for widget properties by handing over a getter, a setter, an end value and a
 * duration, along with the widget's address. The lambdas capture the widget by reference, so it
 * must outlive the last call to them. Tweens of a single vector component go through
 * TweenVectorComponent, which gets the whole vector's getter and setter plus a component index.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/PropertyTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICircleImage.h"

namespace engine {

// Sets both coordinates, so it competes with TweenAnchorPosX or TweenAnchorPosY running on the
// same rect.
Tween TweenAnchorPos(RectTransform& rect, glm::vec2 end, float seconds, TweenManager& tweens) {
  return tweens.To<glm::vec2>([&rect] { return rect.AnchoredPosition(); },
                              [&rect](const glm::vec2& v) { rect.SetAnchoredPosition(v); }, end, seconds, &rect);
}

Tween TweenAnchorPosX(RectTransform& rect, float end, float seconds, TweenManager& tweens) {
  return TweenVectorComponent<glm::vec2>([&rect] { return rect.AnchoredPosition(); },
                                         [&rect](const glm::vec2& v) { rect.SetAnchoredPosition(v); }, 0, end, seconds,
                                         &rect, tweens);
}

Tween TweenAnchorPosY(RectTransform& rect, float end, float seconds, TweenManager& tweens) {
  return TweenVectorComponent<glm::vec2>([&rect] { return rect.AnchoredPosition(); },
                                         [&rect](const glm::vec2& v) { rect.SetAnchoredPosition(v); }, 1, end, seconds,
                                         &rect, tweens);
}

Tween TweenSizeDelta(RectTransform& rect, glm::vec2 end, float seconds, TweenManager& tweens) {
  return tweens.To<glm::vec2>([&rect] { return rect.SizeDelta(); },
                              [&rect](const glm::vec2& v) { rect.SetSizeDelta(v); }, end, seconds, &rect);
}

Tween TweenFillAmount(Image& image, float end, float seconds, TweenManager& tweens) {
  return tweens.To<float>([&image] { return image.FillAmount(); }, [&image](const float& v) { image.SetFillAmount(v); },
                          end, seconds, &image);
}

// The drawn fill moves in whole rim steps: with 100 segments, 0.502 and 0.508 both show 51 rim
// points, and the shape closes only at exactly 1.
Tween TweenFillPercent(UICircleImage& image, float end, float seconds, TweenManager& tweens) {
  return tweens.To<float>([&image] { return image.FillPercent(); },
                          [&image](const float& v) { image.SetFillPercent(v); }, end, seconds, &image);
}

Tween TweenColor(Graphic& graphic, const glm::vec4& end, float seconds, TweenManager& tweens) {
  return tweens.To<glm::vec4>([&graphic] { return graphic.Color(); },
                              [&graphic](const glm::vec4& v) { graphic.SetColor(v); }, end, seconds, &graphic);
}

// Component 3 is alpha. This writes the graphic's own colour, which TweenColor on the same graphic
// also sets.
Tween TweenFade(Graphic& graphic, float endAlpha, float seconds, TweenManager& tweens) {
  return TweenVectorComponent<glm::vec4>([&graphic] { return graphic.Color(); },
                                         [&graphic](const glm::vec4& v) { graphic.SetColor(v); }, 3, endAlpha, seconds,
                                         &graphic, tweens);
}

// Fades through the group and leaves the graphics' colours alone: BuildCanvasBatches multiplies
// the effective alpha into the vertices and drops graphics where it reaches 0.
Tween TweenFade(CanvasGroup& group, float endAlpha, float seconds, TweenManager& tweens) {
  return tweens.To<float>([&group] { return group.Alpha(); }, [&group](const float& v) { group.SetAlpha(v); }, endAlpha,
                          seconds, &group);
}

}  // namespace engine
