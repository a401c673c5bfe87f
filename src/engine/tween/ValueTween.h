#pragma once
// A tween of one value reached through a getter and a setter: the start value is read when the delay has passed
// (or given up front with SetFrom), then every step writes the blend of start and end to the setter.

#include <cmath>
#include <functional>
#include <utility>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenValue.h"

namespace engine {

template <TweenableValue T>
class ValueTween final : public TweenCore {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  using Traits = TweenValueTraits<T>;

  ValueTween(Getter getter, Setter setter, const T& end, float seconds)
      : setter_(std::move(setter)), start_(end), end_(end), getter_(std::move(getter)), endArgument_(end), from_(end) {
    duration = seconds > 0.0f ? seconds : 0.0f;  // also turns NaN into 0
  }

  // Start from this value instead of reading the getter.
  void SetFrom(const T& from) {
    from_ = from;
    hasFrom_ = true;
  }
  // The end value is an offset from the start value.
  void SetRelative(bool relative) override { relative_ = relative; }
  void SetSnapping(bool snapping) override { snapping_ = snapping; }

  const T& StartValue() const { return start_; }
  const T& EndValue() const { return end_; }

 protected:
  void Startup() override {
    if (hasFrom_) {
      start_ = from_;
    } else if (getter_) {
      start_ = getter_();
    }
    end_ = relative_ ? Traits::Offset(start_, endArgument_) : endArgument_;
  }

  void Render(float, float to, bool) override {
    const float linear = duration > 0.0f ? to / duration : 1.0f;
    T value = Traits::Blend(start_, end_, EaseProgress(ease, linear));
    if (snapping_) value = Traits::Snap(value);
    if (setter_) setter_(value);
  }

  void OnFinish() override {
    getter_ = nullptr;
    setter_ = nullptr;
  }

 private:
  // What every step touches first, what only the start reads after.
  Setter setter_;
  T start_;
  T end_;
  bool snapping_ = false;
  bool hasFrom_ = false;
  bool relative_ = false;
  Getter getter_;
  T endArgument_;
  T from_;
};

// A tween with nothing to animate: it waits and then completes (delayed calls).
class WaitTween final : public TweenCore {
 protected:
  void Render(float, float, bool) override {}
};

}  // namespace engine
