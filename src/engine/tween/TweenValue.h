#pragma once
// The kinds of value a tween can animate, and how each one blends: floats and vectors linearly, quaternions
// along the shorter arc. A new kind only needs a TweenValueTraits specialisation.

#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

template <typename T>
struct TweenValueTraits;

template <>
struct TweenValueTraits<float> {
  static float Blend(float a, float b, float t) { return a + (b - a) * t; }
  static float Offset(float start, float by) { return start + by; }
  static float Snap(float v) { return std::round(v); }
};

template <glm::length_t N>
struct TweenVectorTraits {
  using V = glm::vec<N, float, glm::defaultp>;
  static V Blend(const V& a, const V& b, float t) { return a + (b - a) * t; }
  static V Offset(const V& start, const V& by) { return start + by; }
  static V Snap(const V& v) { return glm::round(v); }
};

template <>
struct TweenValueTraits<glm::vec2> : TweenVectorTraits<2> {};
template <>
struct TweenValueTraits<glm::vec3> : TweenVectorTraits<3> {};
template <>
struct TweenValueTraits<glm::vec4> : TweenVectorTraits<4> {};  // colours (r, g, b, a)

template <>
struct TweenValueTraits<glm::quat> {
  static glm::quat Blend(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }
  // A relative rotation turns further by `by`, about the axes of the start rotation.
  static glm::quat Offset(const glm::quat& start, const glm::quat& by) { return start * by; }
  static glm::quat Snap(const glm::quat& q) { return q; }
};

template <typename T>
concept TweenableValue = requires(const T& a, const T& b, float t) {
  {TweenValueTraits<T>::Blend(a, b, t)};
  {TweenValueTraits<T>::Offset(a, b)};
  {TweenValueTraits<T>::Snap(a)};
};

}  // namespace engine
