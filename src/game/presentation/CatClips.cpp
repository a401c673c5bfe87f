/*
 * Builds the animator controller for the cat, with its motion computed by functions instead of
 * stored keyframes. The shaping helpers turn normalised time into eased values, Clip wraps them as
 * tracks on the rig's parts, and one function per clip assembles and hands over the result.
 * MakeCatController collects these clips and links the idle variants and the entrance to "Idel" by
 * name. Looping clips rely on motions whose values agree at times 0 and 1; a changed rate or end
 * key can make the loop jump.
 */
#include "game/presentation/CatClips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

#include "game/presentation/CatRig.h"

namespace pawbeat {
namespace {

using engine::AnimationClip;
using engine::AnimationTrack;
using engine::AnimChannel;
using glm::vec3;
using namespace catrig;

constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2.0f * kPi;

// Smoothstep: the slope is zero at both ends, so chained moves join without a jerk. Clamping first
// makes values outside 0 to 1 hold the end pose; 0.25 gives about 0.156.
float Ease(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
// 0 outside [a, b], a smooth rise and fall inside.
float Bump(float t, float a, float b) {
  // With a equal to b this returns for every t, so the division below never gets a zero width. The
  // peak of 1 lies midway between a and b.
  if (t <= a || t >= b) return 0.0f;
  return std::sin(kPi * (t - a) / (b - a));
}
// Eased 0..1 from a to b.
float Ramp(float t, float a, float b) { return Ease((t - a) / (b - a)); }

// Values at times, eased between neighbours.
struct Curve {
  // Time and value pairs in ascending time. At least one is required, because evaluation reads the
  // front and back without checking.
  std::vector<std::pair<float, float>> keys;
  Curve(std::initializer_list<std::pair<float, float>> k) : keys(k) {}
  float operator()(float t) const {
    if (t <= keys.front().first) return keys.front().second;
    // Finds the first key at or after t. The earlier tests have ruled out t at or before the
    // previous key, so the divisor is positive even when two keys share a time. For kHopSquash at
    // 0.25, halfway from 0.1 to 0.4, the result is midway between 1.16 and 1.04, that is 1.10.
    for (size_t i = 1; i < keys.size(); ++i) {
      if (t <= keys[i].first) {
        const float f = Ease((t - keys[i - 1].first) / (keys[i].first - keys[i - 1].first));
        return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * f;
      }
    }
    return keys.back().second;
  }
};

using Fn = std::function<vec3(float)>;

// Fluent builder for one AnimationClip. Each call appends tracks and returns the builder; the
// functions receive normalised time, so `length` changes the speed and not the shape.
class Clip {
 public:
  Clip(std::string name, float length, bool loop) {
    clip_.name = std::move(name);
    clip_.length = length;
    clip_.loop = loop;
  }
  Clip& Pos(const char* path, Fn f) { return Add(path, AnimChannel::Position, std::move(f)); }
  Clip& Rot(const char* path, Fn f) { return Add(path, AnimChannel::Rotation, std::move(f)); }
  Clip& Scale(const char* path, Fn f) { return Add(path, AnimChannel::Scale, std::move(f)); }

  // Volume-keeping squash (s < 1) and stretch (s > 1) of the whole cat about its feet; `lift` raises it.
  Clip& Squash(std::function<float(float)> s, std::function<float(float)> lift = nullptr) {
    // Width and depth each scale by 1/sqrt(v), so the product of the three factors stays 1: a
    // squash to 0.8 widens the cat to about 1.118. The value must stay above zero.
    Scale(kBody, [s](float t) {
      const float v = s(t), w = 1.0f / std::sqrt(v);
      return vec3(w, v, w);
    });
    // Scaling acts about the body's own origin, which rests at kBodyHeight; lowering that origin
    // by the same factor keeps the feet on the ground. This call uses up both the scale and the
    // position of the body, so extra height belongs in `lift`.
    return Pos(kBody, [s, lift](float t) { return vec3(0.0f, kBodyHeight * s(t) + (lift ? lift(t) : 0.0f), 0.0f); });
  }
  // Both eyes: closed (0) .. open (1).
  Clip& Eyes(std::function<float(float)> open) {
    // The floor of 0.08 leaves a thin slit, so a closed eye is never scaled to nothing.
    auto f = [open](float t) { return vec3(1.0f, std::max(0.08f, open(t)), 1.0f); };
    Scale(kEyeL, f);
    return Scale(kEyeR, f);
  }
  // Both ears turned by `pitch` (back < 0) and leaning out by `spread` degrees more than at rest.
  Clip& Ears(std::function<float(float)> pitch, std::function<float(float)> spread = nullptr) {
    // The roll has opposite signs on the two ears, which makes one `spread` value open both
    // outwards. The resting roll is part of the result, so any track that turns an ear directly
    // has to include it too.
    Rot(kEarL, [pitch, spread](float t) { return vec3(pitch(t), 0.0f, -kEarRoll - (spread ? spread(t) : 0.0f)); });
    return Rot(kEarR,
               [pitch, spread](float t) { return vec3(pitch(t), 0.0f, kEarRoll + (spread ? spread(t) : 0.0f)); });
  }
  Clip& Tail(std::function<vec3(float)> euler) { return Rot(kTail, std::move(euler)); }
  Clip& Head(std::function<vec3(float)> euler) { return Rot(kHead, std::move(euler)); }
  Clip& BodyTurn(std::function<vec3(float)> euler) { return Rot(kBody, std::move(euler)); }
  Clip& Paw(const char* path, vec3 rest, std::function<vec3(float)> offset,
            std::function<vec3(float)> euler = nullptr) {
    // `offset` is relative to the rest position, while the track holds the sum. The lambdas keep
    // copies because they run long after this call has returned.
    Pos(path, [rest, offset](float t) { return rest + offset(t); });
    if (euler) Rot(path, std::move(euler));
    return *this;
  }

  // Moves the clip out, so the builder is spent afterwards and this must be the last call on it.
  AnimationClip Take() { return std::move(clip_); }

 private:
  // Appends without looking for an earlier track on the same part and channel. A clip that starts
  // from Hop and sets the tail again therefore carries both tail tracks, Hop's first.
  Clip& Add(const char* path, AnimChannel channel, Fn f) {
    AnimationTrack track;
    track.path = path;
    track.channel = channel;
    track.function = std::move(f);
    clip_.tracks.push_back(std::move(track));
    return *this;
  }
  AnimationClip clip_;
};

// Eyes that blink once around each of `times`.
std::function<float(float)> Blinks(std::vector<float> times, float open = 1.0f) {
  // Each blink lasts 0.06 of the clip, or 0.18 seconds in a 3 second idle. Taking the minimum
  // keeps overlapping blinks from adding up below zero.
  return [times, open](float t) {
    float v = open;
    for (float at : times) v = std::min(v, open * (1.0f - Bump(t, at - 0.03f, at + 0.03f)));
    return v;
  };
}

// ---- hops (held at the hop's progress) ----

// Crouched at both ends (leaving and landing), stretched on the way up.
const Curve kHopSquash{{0.0f, 0.8f},   {0.1f, 1.16f},  {0.4f, 1.04f}, {0.7f, 1.0f},
                       {0.86f, 1.07f}, {0.95f, 0.94f}, {1.0f, 0.8f}};

// Shared base of the jump and spin clips. It returns the builder rather than the finished clip, so
// callers can add body and head motion before taking it.
Clip Hop(const std::string& name) {
  Clip c(name, 0.5f, false);
  // The curve begins and ends at 0.8, so one hop's landing pose matches the next one's take-off.
  c.Squash([](float t) { return kHopSquash(t); });
  c.Ears([](float t) { return -32.0f * Bump(t, 0.04f, 0.95f); }, [](float t) { return 8.0f * Bump(t, 0.6f, 1.0f); });
  c.Tail([](float t) { return vec3(Curve{{0, -15}, {0.15f, -25}, {0.5f, 30}, {0.9f, 10}, {1, -10}}(t), 0, 0); });
  // Zero up to 0.08 and from 0.92 on, so the paws are in their rest places when the cat leaves and
  // touches the ground.
  auto tuck = [](float t) { return Bump(t, 0.08f, 0.92f); };
  c.Paw(
      kPawFL, kPawFLPos, [tuck](float t) { return vec3(0, 0.02f, 0.035f) * tuck(t); },
      [tuck](float t) { return vec3(-35.0f * tuck(t), 0, 0); });
  c.Paw(
      kPawFR, kPawFRPos, [tuck](float t) { return vec3(0, 0.02f, 0.035f) * tuck(t); },
      [tuck](float t) { return vec3(-35.0f * tuck(t), 0, 0); });
  // The back pair mirrors the front: it moves towards negative z and pitches the other way, which
  // spreads the legs apart in the air.
  c.Paw(
      kPawBL, kPawBLPos, [tuck](float t) { return vec3(0, 0.01f, -0.035f) * tuck(t); },
      [tuck](float t) { return vec3(35.0f * tuck(t), 0, 0); });
  c.Paw(
      kPawBR, kPawBRPos, [tuck](float t) { return vec3(0, 0.01f, -0.035f) * tuck(t); },
      [tuck](float t) { return vec3(35.0f * tuck(t), 0, 0); });
  return c;
}

AnimationClip Jump() {
  Clip c = Hop("Jump");
  // Pitches one way just after take-off and the other before landing, passing level at mid-hop.
  // Both ends are 0, so the turn leaves no tilt behind.
  c.BodyTurn([](float t) { return vec3(Curve{{0, 0}, {0.12f, -9}, {0.5f, 0}, {0.85f, 8}, {1, 0}}(t), 0, 0); });
  c.Head([](float t) { return vec3(Curve{{0, 4}, {0.12f, 8}, {0.5f, -6}, {0.9f, 2}, {1, 4}}(t), 0, 0); });
  return c.Take();
}

// Ball 28 somersaults forward.
AnimationClip Cat28Jump() {
  Clip c = Hop("Cat28_Jump");
  // A full 360 degrees ends in the same orientation as 0, so holding the last value shows no
  // twist. The halfway point, 180 degrees, falls at 0.47.
  c.BodyTurn([](float t) { return vec3(360.0f * Ramp(t, 0.12f, 0.82f), 0, 0); });
  c.Head([](float t) { return vec3(20.0f * Bump(t, 0.12f, 0.82f), 0, 0); });
  c.Tail([](float t) { return vec3(-15.0f + 55.0f * Bump(t, 0.1f, 0.85f), 0, 0); });
  return c.Take();
}

// After a turn tile: rolls about the forward axis ("late", "lateright") or spins about the vertical one.
AnimationClip Spin(const std::string& name, vec3 axis) {
  Clip c = Hop(name);
  // The axis is multiplied straight into Euler angles, so it should have a single component of 1
  // or -1; the sign chooses the direction, and a longer axis would turn more than once.
  c.BodyTurn([axis](float t) { return axis * (360.0f * Ramp(t, 0.1f, 0.85f)); });
  c.Tail([](float t) { return vec3(-10.0f + 20.0f * Bump(t, 0.1f, 0.85f), 0, 0); });
  // Paws flung outwards by the spin.
  const float out = axis.y != 0.0f ? 0.03f : 0.015f;
  // The third element is 1 for left paws and -1 for right ones. It mirrors both the sideways
  // offset and the roll, so one pair of functions serves all four.
  for (auto [path, rest, sideOf] : {std::tuple{kPawFL, kPawFLPos, 1.0f}, std::tuple{kPawFR, kPawFRPos, -1.0f},
                                    std::tuple{kPawBL, kPawBLPos, 1.0f}, std::tuple{kPawBR, kPawBRPos, -1.0f}}) {
    const float side = sideOf;  // a copy: clang 14 cannot capture a structured binding
    c.Paw(
        path, rest, [out, side](float t) { return vec3(side * out, 0.01f, 0) * Bump(t, 0.1f, 0.85f); },
        [side](float t) { return vec3(0, 0, -side * 30.0f * Bump(t, 0.1f, 0.85f)); });
  }
  return c.Take();
}

// ---- played clips ----

// Sliding along a long tile: crouched and leaning into it, ears and tail streaming back.
AnimationClip Turn() {
  Clip c("Turn", 0.6f, true);
  // Two whole cycles per loop bring the value back to 0.88 at the end, so the repeat is seamless.
  c.Squash([](float t) { return 0.88f + 0.02f * std::sin(kTau * t * 2.0f); });
  c.BodyTurn([](float t) { return vec3(12.0f, 0.0f, 4.0f * std::sin(kTau * t)); });
  // The head pitches and rolls against the body, -14 against 12 and 3 against 4 degrees, which
  // keeps the face nearly level while the body rocks.
  c.Head([](float t) { return vec3(-14.0f, 0.0f, -3.0f * std::sin(kTau * t)); });
  c.Ears([](float t) { return -40.0f - 5.0f * std::sin(kTau * t * 2.0f); });
  c.Tail([](float t) { return vec3(-40.0f, 8.0f * std::sin(kTau * t), 0); });
  c.Paw(kPawFL, kPawFLPos, [](float) { return vec3(0.01f, 0, 0.04f); });
  c.Paw(kPawFR, kPawFRPos, [](float) { return vec3(-0.01f, 0, 0.04f); });
  c.Paw(kPawBL, kPawBLPos, [](float) { return vec3(0.015f, 0, -0.03f); });
  c.Paw(kPawBR, kPawBRPos, [](float) { return vec3(-0.015f, 0, -0.03f); });
  return c.Take();
}

// Dead: slumps, head hanging, ears drooping, eyes half shut.
AnimationClip Sad() {
  Clip c("Cat_sad", 0.8f, false);
  // Drives the whole slump from one progress value, so the parts sink together. It reaches 1 at
  // 0.7 and stays there, leaving the last part of the clip as a held pose.
  auto e = [](float t) { return Ramp(t, 0.0f, 0.7f); };
  // The early bump outweighs the slow start of the slump: at 0.125 the height is about 1.04, a
  // short rise before the body sinks to 0.86.
  c.Squash([e](float t) { return 1.0f - 0.14f * e(t) + 0.05f * Bump(t, 0.0f, 0.25f); });
  c.BodyTurn([e](float t) { return vec3(10.0f * e(t), 0, 0); });
  c.Pos(kHead, [e](float t) { return kHeadPos + vec3(0, -0.025f, 0.01f) * e(t); });
  c.Head([e](float t) { return vec3(28.0f * e(t), 0, 6.0f * e(t)); });
  c.Ears([e](float t) { return -20.0f * e(t); }, [e](float t) { return 45.0f * e(t); });
  c.Tail([e](float t) { return vec3(-50.0f * e(t), 25.0f * e(t), 0); });
  c.Eyes([e](float t) { return 1.0f - 0.6f * e(t); });
  return c.Take();
}

// Crying: slumped, sobbing, rubbing its eyes with both front paws.
AnimationClip Cry() {
  Clip c("Cat_cry", 1.2f, true);
  // The absolute value turns two sine cycles into four sobs per loop, each between 0 and 1.
  auto sob = [](float t) { return std::abs(std::sin(kTau * t * 2.0f)); };
  c.Squash([sob](float t) { return 0.9f + 0.04f * sob(t); });
  c.BodyTurn([](float) { return vec3(8.0f, 0, 0); });
  c.Head([](float t) { return vec3(16.0f, 6.0f * std::sin(kTau * t * 2.0f), 0); });
  c.Ears([](float) { return -15.0f; }, [](float) { return 40.0f; });
  c.Tail([](float) { return vec3(-45.0f, 20.0f, 0); });
  c.Eyes([](float) { return 0.15f; });
  // Tears roll down the cheeks, one after the other.
  for (auto [path, restOf, phaseOf] : {std::tuple{kTearL, kTearLPos, 0.0f}, std::tuple{kTearR, kTearRPos, 0.5f}}) {
    const vec3 rest = restOf;  // copies: clang 14 cannot capture a structured binding
    const float phase = phaseOf;
    // `f` is the progress of one fall and runs twice per loop. The phase of 0.5 puts the right
    // tear half a fall behind the left: at t = 0.25 the left is halfway down while the right
    // starts again. The sign of rest.x makes each tear drift outwards.
    c.Pos(path, [rest, phase](float t) {
      const float f = std::fmod(t * 2.0f + phase, 1.0f);
      return rest + vec3(0.012f * f * (rest.x > 0 ? 1.0f : -1.0f), -0.07f * f, -0.01f * f);
    });
    // Size is zero at the start of a fall and fades back towards zero at its end, which hides the
    // jump from the chin to the eye. It must use the same `f` as the position.
    c.Scale(path, [phase](float t) {
      const float f = std::fmod(t * 2.0f + phase, 1.0f);
      return vec3(Bump(f, 0.0f, 1.0f) * 1.2f);
    });
  }
  c.Paw(
      kPawFL, kPawFLPos, [](float t) { return vec3(-0.01f, 0.31f + 0.012f * std::sin(kTau * t * 3.0f), 0.14f); },
      [](float) { return vec3(-70.0f, 0, 0); });
  // Adding kPi reverses the rubbing stroke, so this paw goes up while the left one goes down.
  c.Paw(
      kPawFR, kPawFRPos, [](float t) { return vec3(0.01f, 0.31f + 0.012f * std::sin(kTau * t * 3.0f + kPi), 0.14f); },
      [](float) { return vec3(-70.0f, 0, 0); });
  return c.Take();
}

// The diamond run: a happy gallop with the tail up.
AnimationClip End() {
  Clip c("Cat_end", 0.45f, true);
  // The lift uses a raised cosine, which runs from 0 to 0.035 and never goes negative, so the cat
  // leaves the ground twice per loop without sinking below it.
  c.Squash([](float t) { return 1.0f + 0.06f * std::sin(kTau * t * 2.0f); },
           [](float t) { return 0.035f * (0.5f - 0.5f * std::cos(kTau * t * 2.0f)); });
  c.BodyTurn([](float t) { return vec3(6.0f * std::sin(kTau * t), 0, 0); });
  c.Head([](float t) { return vec3(-6.0f * std::sin(kTau * t), 0, 4.0f * std::sin(kTau * t)); });
  c.Ears([](float t) { return 10.0f - 8.0f * std::sin(kTau * t * 2.0f); });
  c.Tail([](float t) { return vec3(35.0f, 25.0f * std::sin(kTau * t), 0); });
  c.Eyes([](float) { return 0.35f; });
  // The paw rises only while it is on the forward half of its stroke; the max keeps it at rest
  // height on the way back. At 0.25 the front pair is highest and furthest forward, while the back
  // pair reaches that point at 0.75.
  auto front = [](float t) { return vec3(0, 0.03f * std::max(0.0f, std::sin(kTau * t)), 0.045f * std::sin(kTau * t)); };
  auto back = [](float t) {
    return vec3(0, 0.03f * std::max(0.0f, -std::sin(kTau * t)), -0.045f * std::sin(kTau * t));
  };
  c.Paw(kPawFL, kPawFLPos, front);
  c.Paw(kPawFR, kPawFRPos, front);
  c.Paw(kPawBL, kPawBLPos, back);
  c.Paw(kPawBR, kPawBRPos, back);
  return c.Take();
}

// The entrance: pops up with a twirl and lands with a wobble.
AnimationClip Entrance() {
  Clip c("Cat_ruchang", 1.0f, false);
  // Starts at 0.05 rather than 0, overshoots to 1.15 and settles at exactly 1 from 0.75 on.
  const Curve grow{{0.0f, 0.05f}, {0.3f, 1.15f}, {0.45f, 0.92f}, {0.6f, 1.04f}, {0.75f, 1.0f}};
  const Curve squash{{0.0f, 1.0f}, {0.2f, 1.15f}, {0.45f, 0.85f}, {0.6f, 1.05f}, {0.75f, 1.0f}};
  // Squash would keep the volume constant, so overall growth needs its own scale track. At 0.45,
  // with grow 0.92 and squash 0.85, the height is 0.782 and the width about 0.998.
  c.Scale(kBody, [grow, squash](float t) {
    const float g = grow(t), s = squash(t);
    return vec3(g / std::sqrt(s), g * s, g / std::sqrt(s));
  });
  // The height of the body's origin follows the same product as the vertical scale, so the feet
  // stay on the ground apart from the added hop. That hop ends at 0.45, together with the twirl
  // and at the flattest squash.
  c.Pos(kBody, [grow, squash](float t) {
    return vec3(0, kBodyHeight * grow(t) * squash(t) + 0.12f * Bump(t, 0.05f, 0.45f), 0);
  });
  c.BodyTurn([](float t) { return vec3(0, 360.0f * Ramp(t, 0.0f, 0.45f), 0); });
  c.Ears([](float t) { return 25.0f * Bump(t, 0.4f, 0.7f) - 20.0f * Bump(t, 0.1f, 0.4f); });
  // Both angles return to 0 at the end, where the tail sway of "Idel" begins, so the entrance
  // hands over without a snap.
  c.Tail([](float t) {
    return vec3(20.0f * Bump(t, 0.3f, 1.0f), 25.0f * std::sin(kTau * t * 2.0f) * Ramp(t, 0.4f, 0.6f), 0);
  });
  c.Eyes(Blinks({0.5f}));
  return c.Take();
}

// ---- idles (looping, on menus) ----

void Breathe(Clip& c, float rate = 2.0f, float depth = 0.025f) {
  // `rate` counts breaths per loop, not per second, and has to be a whole number for the loop to
  // close.
  c.Squash([rate, depth](float t) { return 1.0f + depth * std::sin(kTau * t * rate); });
}
void TailSway(Clip& c, float amount = 15.0f, float rate = 1.0f, float lift = 0.0f) {
  // The tail pitches at twice the sideways rate, so its tip traces a figure of eight instead of a
  // flat arc.
  c.Tail([amount, rate, lift](float t) {
    return vec3(lift + 5.0f * std::sin(kTau * t * rate * 2.0f), amount * std::sin(kTau * t * rate), 0);
  });
}

AnimationClip IdleBase(const std::string& name) {
  Clip c(name, 3.0f, true);
  Breathe(c);
  TailSway(c);
  c.Eyes(Blinks({0.6f}));
  // Twitches one ear only, so it bypasses Ears and supplies the resting roll itself.
  c.Rot(kEarL, [](float t) { return vec3(-22.0f * Bump(t, 0.28f, 0.36f), 0, -kEarRoll); });
  return c.Take();
}

AnimationClip IdleTilt() {
  Clip c("Idel1", 3.0f, true);
  Breathe(c);
  TailSway(c, 18.0f);
  c.Head([](float t) { return vec3(0, 0, 10.0f * std::sin(kTau * t)); });
  c.Eyes(Blinks({0.45f, 0.9f}));
  return c.Take();
}

AnimationClip IdleLook() {
  Clip c("Idel2", 3.0f, true);
  Breathe(c);
  TailSway(c, 12.0f);
  // Equal neighbouring values are holds: the head stays at 28 degrees from 0.32 to 0.5. It crosses
  // straight ahead at 0.56, the centre of the first blink.
  const Curve yaw{{0.0f, 0.0f},    {0.2f, 0.0f},   {0.32f, 28.0f}, {0.5f, 28.0f},
                  {0.62f, -28.0f}, {0.8f, -28.0f}, {0.92f, 0.0f}};
  c.Head([yaw](float t) { return vec3(-4.0f * Bump(t, 0.2f, 0.92f), yaw(t), 0); });
  c.Eyes(Blinks({0.56f, 0.95f}));
  c.Ears([](float t) { return 12.0f * Bump(t, 0.3f, 0.4f) + 12.0f * Bump(t, 0.6f, 0.7f); });
  return c.Take();
}

AnimationClip IdleWave() {
  Clip c("Idel8", 2.0f, true);
  Breathe(c);
  TailSway(c, 20.0f);
  // The product of a rise and a fall: 1 from 0.2 to 0.75 and 0 at both ends. Every part of the
  // wave is multiplied by it, so the paw, body and head leave and reach rest together.
  auto up = [](float t) { return Ramp(t, 0.05f, 0.2f) * (1.0f - Ramp(t, 0.75f, 0.9f)); };
  c.Paw(
      kPawFR, kPawFRPos, [up](float t) { return vec3(-0.12f, 0.33f, 0.0f) * up(t); },
      [up](float t) { return vec3(-40.0f * up(t), 0, (60.0f + 25.0f * std::sin(kTau * t * 3.0f)) * up(t)); });
  c.BodyTurn([up](float t) { return vec3(0, 0, 5.0f * up(t)); });
  c.Head([up](float t) { return vec3(0, 0, -10.0f * up(t)); });
  c.Eyes(Blinks({0.95f}));
  return c.Take();
}

AnimationClip IdleGroove() {
  Clip c("Idel13", 1.0f, true);
  auto beat = [](float t) { return std::abs(std::sin(kTau * t)); };
  c.Squash([beat](float t) { return 1.0f - 0.05f * beat(t); });
  // The roll runs through half a cycle per loop, so it leans out to 6 degrees on one side and is
  // back at 0 for the repeat; the nod comes twice in that time.
  c.Head([beat](float t) { return vec3(12.0f * beat(t), 0, 6.0f * std::sin(kTau * t * 0.5f)); });
  c.Ears([beat](float t) { return -10.0f * beat(t); });
  c.Tail([](float t) { return vec3(15.0f, 28.0f * std::sin(kTau * t), 0); });
  c.Eyes([](float) { return 0.45f; });
  return c.Take();
}

AnimationClip IdleSway() {
  Clip c("Idel14", 2.0f, true);
  Breathe(c, 2.0f, 0.02f);
  c.BodyTurn([](float t) { return vec3(0, 0, 10.0f * std::sin(kTau * t)); });
  // Countering 8 of the body's 10 degrees leaves the head nearly upright.
  c.Head([](float t) { return vec3(0, 0, -8.0f * std::sin(kTau * t)); });
  // Clipping a sine and its negative at zero lifts the paws in turn: the left in the first half of
  // the loop, the right in the second.
  c.Paw(kPawFL, kPawFLPos, [](float t) { return vec3(0, 0.03f * std::max(0.0f, std::sin(kTau * t)), 0); });
  c.Paw(kPawFR, kPawFRPos, [](float t) { return vec3(0, 0.03f * std::max(0.0f, -std::sin(kTau * t)), 0); });
  TailSway(c, 25.0f, 1.0f, 10.0f);
  c.Eyes(Blinks({0.5f}));
  return c.Take();
}

AnimationClip IdleSleepy() {
  Clip c("Idel16", 4.0f, true);
  Breathe(c, 1.0f, 0.035f);
  c.Head([](float t) { return vec3(14.0f + 5.0f * std::sin(kTau * t), 0, 4.0f); });
  c.Ears([](float) { return -5.0f; }, [](float) { return 12.0f; });
  c.Tail([](float t) { return vec3(-35.0f, 30.0f + 5.0f * std::sin(kTau * t), 0); });
  // Nearly shut for most of the loop, with one drowsy opening to 0.7 at 0.525.
  c.Eyes([](float t) { return 0.1f + 0.6f * Bump(t, 0.45f, 0.6f); });
  return c.Take();
}

AnimationClip IdleBounce() {
  Clip c("Idel17", 0.8f, true);
  // The first and last keys are both 0.86, so the loop repeats in the crouch; the lift is zero
  // there as well.
  const Curve s{{0.0f, 0.86f}, {0.12f, 1.1f}, {0.5f, 1.02f}, {0.85f, 1.05f}, {1.0f, 0.86f}};
  c.Squash([s](float t) { return s(t); }, [](float t) { return 0.07f * Bump(t, 0.1f, 0.9f); });
  c.Ears([](float t) { return 10.0f - 25.0f * Bump(t, 0.1f, 0.9f); });
  c.Tail([](float t) { return vec3(30.0f, 30.0f * std::sin(kTau * t * 2.0f), 0); });
  c.Eyes([](float) { return 1.0f; });
  c.Paw(kPawFL, kPawFLPos, [](float t) { return vec3(0, 0.02f, 0.02f) * Bump(t, 0.1f, 0.9f); });
  c.Paw(kPawFR, kPawFRPos, [](float t) { return vec3(0, 0.02f, 0.02f) * Bump(t, 0.1f, 0.9f); });
  return c.Take();
}

AnimationClip IdleProud() {
  Clip c("Idel27", 3.0f, true);
  Breathe(c);
  c.BodyTurn([](float) { return vec3(-8.0f, 0, 0); });
  c.Head([](float t) { return vec3(-12.0f, 8.0f * std::sin(kTau * t), 0); });
  c.Tail([](float t) { return vec3(30.0f, 10.0f * std::sin(kTau * t * 2.0f), 0); });
  // The second argument makes 0.55 the open value, so the eyes stay half-lidded between blinks.
  c.Eyes(Blinks({0.7f}, 0.55f));
  c.Rot(kEarL, [](float t) { return vec3(-25.0f * Bump(t, 0.2f, 0.28f), 0, -kEarRoll); });
  c.Rot(kEarR, [](float t) { return vec3(-25.0f * Bump(t, 0.5f, 0.58f), 0, kEarRoll); });
  return c.Take();
}

AnimationClip IdleTwirl() {
  Clip c("Idel28", 3.0f, true);
  const Curve s{{0.0f, 1.0f}, {0.3f, 1.0f},   {0.35f, 0.85f}, {0.42f, 1.12f},
                {0.6f, 1.0f}, {0.66f, 0.88f}, {0.72f, 1.0f}};
  // The breathing fades out towards the middle of the twirl, so it does not disturb the jump's own
  // crouch, stretch and landing keys. The lift and the 360 degree turn share the window from 0.36
  // to 0.64, which keeps the turn in the air.
  c.Squash([s](float t) { return s(t) + 0.02f * std::sin(kTau * t * 2.0f) * (1.0f - Bump(t, 0.3f, 0.72f)); },
           [](float t) { return 0.1f * Bump(t, 0.36f, 0.64f); });
  c.BodyTurn([](float t) { return vec3(0, 360.0f * Ramp(t, 0.36f, 0.64f), 0); });
  c.Tail([](float t) { return vec3(20.0f, 20.0f * std::sin(kTau * t * 2.0f), 0); });
  c.Ears([](float t) { return -25.0f * Bump(t, 0.36f, 0.64f); });
  c.Eyes(Blinks({0.15f, 0.85f}));
  return c.Take();
}

}  // namespace

// Kept by hand and in step with the clips added in MakeCatController: a clip added or renamed
// there needs the same change here. The list is built on first use and lives until the program
// ends, so callers may keep the reference.
const std::vector<std::string>& CatStateNames() {
  static const std::vector<std::string> names = {
      "Jump",    "Cat28_Jump", "lateright",   "late",   "rotate", "rotateright", "Turn",
      "Cat_sad", "Cat_end",    "Cat_ruchang", "Idel",   "Idel1",  "Idel2",       "Idel8",
      "Idel13",  "Idel14",     "Idel16",      "Idel17", "Idel27", "Idel28",      "Cat_cry"};
  return names;
}

engine::AnimatorControllerPtr MakeCatController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  // Elements of an initializer list are const, so the loop variable is a copy; that copy can then
  // be moved into the controller.
  for (AnimationClip clip : {Jump(),
                             Cat28Jump(),
                             Spin("lateright", {0, 0, -1}),
                             Spin("late", {0, 0, 1}),
                             Spin("rotate", {0, 1, 0}),
                             Spin("rotateright", {0, -1, 0}),
                             Turn(),
                             Sad(),
                             Cry(),
                             End(),
                             Entrance(),
                             IdleBase("Idel"),
                             IdleTilt(),
                             IdleLook(),
                             IdleWave(),
                             IdleGroove(),
                             IdleSway(),
                             IdleSleepy(),
                             IdleBounce(),
                             IdleProud(),
                             IdleTwirl()}) {
    controller->AddClip(std::move(clip));
  }
  // Each number maps to the clip whose name is "Idel" plus that number, so 13 selects "Idel13".
  // Adding a value requires a clip with exactly that name in the list above.
  for (int value : {1, 2, 8, 13, 14, 16, 17, 27, 28}) {
    controller->variants["Idel"].push_back({"IdleState", value, "Idel" + std::to_string(value)});
  }
  controller->next["Cat_ruchang"] = "Idel";
  controller->defaultState = "Idel";
  return controller;
}

}  // namespace pawbeat
