/*
 * Turns state names into clip poses written onto a transform hierarchy. Play and CrossFade look a
 * state up through Enter and only record it; Step then advances its time, and ApplyPose samples
 * the tracks and writes the transforms. FindTarget records a part's rest pose when a track first
 * reaches it; blends fall back on that pose and Rebind restores it. Enabled animators share one
 * live list, which UpdateAll steps.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

std::vector<Animator*>& LiveAnimators() {
  static std::vector<Animator*> live;
  return live;
}

}  // namespace

void Animator::SetController(AnimatorControllerPtr controller) {
  // Must come before the assignment: the recorded states hold raw clip pointers obtained from the
  // old controller, which the assignment may release.
  Rebind();
  controller_ = std::move(controller);
}

int Animator::GetInteger(const std::string& name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? 0 : it->second;
}

bool Animator::Enter(StateTime& into, const std::string& state, float normalizedTime) {
  const AnimationClip* clip = controller_ ? controller_->Resolve(state, parameters_) : nullptr;
  if (clip == nullptr) {
    Log::Error("Animator " + (GetGameObject() ? GetGameObject()->Name() : std::string()) + ": no state " + state);
    return false;
  }
  // Kept in seconds: 0.5 into a 2 s clip gives 1.0. A failed lookup returns before this, so
  // callers keep their current state.
  into = {state, clip, normalizedTime * clip->length};
  return true;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  StateTime next;
  if (!Enter(next, state, normalizedTime)) return;
  state_ = next;
  fading_ = false;
}

void Animator::CrossFade(const std::string& state, float normalizedDuration, int layer, float normalizedTime) {
  StateTime next;
  if (!Enter(next, state, normalizedTime)) return;
  // The fade is a fraction of the new clip: 0.25 of a 2 s clip lasts 0.5 s. With a zero duration,
  // or nothing playing, the state switches at once.
  const float duration = std::max(0.0f, normalizedDuration) * next.clip->length;
  if (duration <= 0.0f || state_.clip == nullptr) {
    state_ = next;
    fading_ = false;
    return;
  }
  previous_ = state_;
  state_ = next;
  fading_ = true;
  fadeElapsed_ = 0.0f;
  fadeDuration_ = duration;
}

void Animator::Rebind() {
  // Restore before clearing: FindTarget records rest poses afresh after this and would otherwise
  // take an animated pose for the rest pose.
  for (auto& [path, target] : targets_) {
    target.transform->SetLocalPosition(target.restPosition);
    target.transform->SetLocalRotation(target.restRotation);
    target.transform->SetLocalScale(target.restScale);
  }
  targets_.clear();
  state_ = {};
  previous_ = {};
  fading_ = false;
}

float Animator::Normalized(const StateTime& s) { return s.clip ? s.time / s.clip->length : 0.0f; }

float Animator::NormalizedTime() const { return Normalized(state_); }

Animator::Target* Animator::FindTarget(const std::string& path) {
  if (auto it = targets_.find(path); it != targets_.end()) return &it->second;
  Transform* root = GetTransform();
  Transform* transform = path.empty() ? root : (root ? root->Find(path) : nullptr);
  if (transform == nullptr) return nullptr;  // a part this model lacks: the track is skipped
  Target target{transform, transform->LocalPosition(), transform->LocalScale(), transform->LocalRotation()};
  return &targets_.emplace(path, target).first->second;
}

void Animator::Step(float deltaSeconds) {
  if (state_.clip == nullptr) return;
  // At speed 0 time stands still but the pose is still applied, so a state set by Play shows.
  const float dt = deltaSeconds * speed_;
  state_.time += dt;
  if (fading_) {
    previous_.time += dt;
    fadeElapsed_ += dt;
    if (fadeElapsed_ >= fadeDuration_) fading_ = false;
  }
  ApplyPose();
  // Only when time moved: a clip scrubbed to its end stays where it is put.
  if (dt > 0.0f && !state_.clip->loop && state_.time >= state_.clip->length) {
    if (auto next = controller_->next.find(state_.name); next != controller_->next.end()) {
      // CrossFade multiplies by the clip length again, so dividing here makes the fade last 0.15
      // s: for a 2 s clip, 0.075 x 2.
      CrossFade(next->second, kHandOverSeconds / std::max(0.001f, ClipLengthOf(next->second)));
    }
  }
}

float Animator::ClipLengthOf(const std::string& state) const {
  const AnimationClip* clip = controller_ ? controller_->Resolve(state, parameters_) : nullptr;
  return clip ? clip->length : 1.0f;
}

void Animator::ApplyPose() {
  // Each state's pose starts from the rest pose of every part it moves. While fading, every part that either
  // state moves blends from the old pose to the new one, so parts only the old state moved ease back to rest.
  using Poses = std::map<Target*, Pose>;
  auto evaluate = [&](const StateTime& s, Poses& poses) {
    float t = Normalized(s);
    // Looping time 2.25 becomes 0.25, and floor also brings -0.25 to 0.75; other clips hold their
    // ends.
    t = s.clip->loop ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
    for (const AnimationTrack& track : s.clip->tracks) {
      Target* target = FindTarget(track.path);
      if (target == nullptr) continue;
      // An existing pose is kept, so position and rotation tracks of one part combine; channels
      // without a track stay at rest.
      Pose& pose = poses.try_emplace(target, RestPose(*target)).first->second;
      const glm::vec3 v = track.Sample(t);
      switch (track.channel) {
        case AnimChannel::Position:
          pose.position = v;
          break;
        case AnimChannel::Scale:
          pose.scale = v;
          break;
        case AnimChannel::Rotation:
          pose.rotation = QuatFromEulerDegrees(v);
          break;
      }
    }
  };
  Poses current;
  evaluate(state_, current);
  if (fading_ && previous_.clip != nullptr) {
    Poses old;
    evaluate(previous_, old);
    const float w = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
    // Parts only the old state moved get rest as their destination; try_emplace leaves the new
    // state's own poses alone.
    for (auto& [target, pose] : old) current.try_emplace(target, RestPose(*target));
    for (auto& [target, pose] : current) {
      auto it = old.find(target);
      const Pose from = it != old.end() ? it->second : RestPose(*target);
      pose = {glm::mix(from.position, pose.position, w), glm::mix(from.scale, pose.scale, w),
              glm::slerp(from.rotation, pose.rotation, w)};
    }
  }
  // Writing waits until the tracks are sampled, so a target first found in this call had its rest
  // pose recorded before this pose touched it.
  for (auto& [target, pose] : current) {
    target->transform->SetLocalPosition(pose.position);
    target->transform->SetLocalRotation(pose.rotation);
    target->transform->SetLocalScale(pose.scale);
  }
}

void Animator::UpdateAll(float deltaSeconds) {
  // A copy, since a step that changes the live list would invalidate the loop's iterators.
  std::vector<Animator*> animators = LiveAnimators();
  for (Animator* animator : animators) animator->Step(deltaSeconds);
}

void Animator::Start() {
  // A state chosen before Start wins over the default.
  if (state_.clip == nullptr && controller_ && !controller_->defaultState.empty()) Play(controller_->defaultState);
}

void Animator::OnEnable() { LiveAnimators().push_back(this); }

void Animator::OnDisable() {
  auto& live = LiveAnimators();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool Animator::ReadFields(const nlohmann::json& fields, std::string& error) {
  std::string name;
  if (!fields::ReadString(fields, "controller", name, error) || !fields::ReadFloat(fields, "speed", speed_, error)) {
    return false;
  }
  if (!name.empty()) {
    controller_ = AnimatorControllers::Get(name);
    if (!controller_) {
      error = "no animator controller " + name;
      return false;
    }
  }
  return true;
}

}  // namespace engine
