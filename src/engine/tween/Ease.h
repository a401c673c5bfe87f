#pragma once
// Easing curves: maps the linear progress of a tween (0 at its start, 1 at its end) to the eased progress. Every
// curve gives exactly 0 at 0 and 1 at 1; the "back" curves overshoot in between.

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
};

// The curve a tween gets when none is chosen.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for linear progress t; t outside [0, 1] is clamped.
float EaseProgress(Ease ease, float t);

}  // namespace engine
