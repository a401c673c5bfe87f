#pragma once
// Building blocks for the convenience tweens of engine objects (transforms, widgets, materials): a wrapper is one
// call of TweenManager::To with a getter and a setter of the property and the object as target, or one of these
// helpers for a single component of a vector property (an axis of a position, the alpha of a colour).

#include <functional>
#include <utility>

#include "engine/tween/TweenManager.h"

namespace engine {

// Tweens component `index` (0 = x / r, 1 = y / g, 2 = z / b, 3 = w / a) of a vector property; the other
// components are read afresh on every step, so other tweens of them are not overwritten.
template <typename V>
Tween TweenVectorComponent(std::function<V()> getter, std::function<void(const V&)> setter, int index, float end,
                           float seconds, const void* target, TweenManager& tweens = TweenManager::Main()) {
  auto get = [getter, index] { return getter()[index]; };
  auto set = [getter = std::move(getter), setter = std::move(setter), index](const float& v) {
    V value = getter();
    value[index] = v;
    setter(value);
  };
  return tweens.To<float>(std::move(get), std::move(set), end, seconds, target);
}

}  // namespace engine
