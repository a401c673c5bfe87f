#pragma once
// Shaking a position: the value jumps between random points around where it stood when the shake started and
// comes back to exactly that point at the end of every pass. The points are drawn when the shake is made, from
// the manager's seedable generator.

#include <algorithm>
#include <functional>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenRandom.h"

namespace engine {

struct ShakeSettings {
  float duration = 1.0f;
  glm::vec3 strength{1.0f};  // largest offset per axis; a zero axis does not move
  int vibrato = 10;          // direction changes per second
  float randomness = 90.0f;  // degrees a new direction may stray from straight back (0 … 180)
  bool snapping = false;     // whole units only (pixels of a screen position)
  bool fadeOut = true;       // the offsets shrink towards the end
};

// Offsets from the origin, one per vibration; the last one is always zero.
std::vector<glm::vec3> MakeShakeOffsets(const ShakeSettings& settings, TweenRandom& random);

template <typename T>
class ShakeTween final : public TweenCore {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  ShakeTween(Getter getter, Setter setter, const ShakeSettings& settings, std::vector<glm::vec3> offsets)
      : getter_(std::move(getter)), setter_(std::move(setter)), offsets_(std::move(offsets)) {
    duration = settings.duration > 0.0f ? settings.duration : 0.0f;
    ease = Ease::Linear;
    snapping_ = settings.snapping;
  }

  void SetSnapping(bool snapping) override { snapping_ = snapping; }

 protected:
  void Startup() override {
    if (getter_) origin_ = getter_();
  }

  void Render(float, float to, bool) override {
    const float linear = duration > 0.0f ? to / duration : 1.0f;
    const float along = EaseProgress(ease, linear) * static_cast<float>(offsets_.size());
    const size_t index = std::min(static_cast<size_t>(along), offsets_.size() - 1);
    const glm::vec3 before = index == 0 ? glm::vec3(0.0f) : offsets_[index - 1];
    const glm::vec3 offset = before + (offsets_[index] - before) * std::min(1.0f, along - static_cast<float>(index));
    T value = origin_ + T(offset);
    if (snapping_) value = glm::round(value);
    if (setter_) setter_(value);
  }

  void OnFinish() override {
    getter_ = nullptr;
    setter_ = nullptr;
  }

 private:
  Getter getter_;
  Setter setter_;
  std::vector<glm::vec3> offsets_;  // never empty
  T origin_{0.0f};
  bool snapping_ = false;
};

}  // namespace engine
