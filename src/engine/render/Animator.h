#pragma once
// Plays the clips of a controller on the object's hierarchy: one state at a time, cross-fades between states,
// a playback speed (0 holds the pose, for scrubbing a clip by hand at a normalised time), integer parameters that
// choose variants, and Rebind to return every animated part to the pose it had before any clip touched it.
// Parameters survive Rebind. A clip that does not loop may hand over to a next state when it ends
// (AnimatorController::next), as an entrance settles into the idle. Animators advance in
// Animator::UpdateAll(deltaSeconds), once per frame on the game clock, after the tweens (so a pose set by Play in a
// tween callback shows in the same frame). Clips should move the parts below the animated object: the object
// itself is usually placed by the game's tweens.

#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/render/AnimationClip.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;

class Animator : public Component {
 public:
  void SetController(AnimatorControllerPtr controller);
  const AnimatorControllerPtr& Controller() const { return controller_; }

  // Jumps to `state` at `normalizedTime` (0..1; for looping clips values past 1 wrap). `layer` is accepted for
  // callers that name one; there is a single layer.
  void Play(const std::string& state, int layer = 0, float normalizedTime = 0.0f);
  // Blends from the current pose into `state` over `normalizedDuration` x the new clip's length.
  void CrossFade(const std::string& state, float normalizedDuration, int layer = -1, float normalizedTime = 0.0f);
  // Restores the rest pose and forgets the current state.
  void Rebind();

  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  void SetInteger(const std::string& name, int value) { parameters_[name] = value; }
  int GetInteger(const std::string& name) const;

  const std::string& CurrentState() const { return state_.name; }
  // Of the current state; 0 when none. Grows past 1 on looping clips (1.5 = halfway through the second loop).
  float NormalizedTime() const;
  bool IsInTransition() const { return fading_; }

  // Advances by `deltaSeconds` x speed and applies the pose.
  void Step(float deltaSeconds);
  static void UpdateAll(float deltaSeconds);

  // Template fields: "controller" (a name for AnimatorControllers), "speed".
  bool ReadFields(const nlohmann::json& fields, std::string& error) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct StateTime {
    std::string name;
    const AnimationClip* clip = nullptr;
    float time = 0.0f;  // seconds into the clip
  };
  struct Target {
    Transform* transform;
    glm::vec3 restPosition, restScale;
    glm::quat restRotation;
  };
  struct Pose {
    glm::vec3 position, scale;
    glm::quat rotation;
  };
  static Pose RestPose(const Target& t) { return {t.restPosition, t.restScale, t.restRotation}; }
  bool Enter(StateTime& into, const std::string& state, float normalizedTime);
  Target* FindTarget(const std::string& path);
  void ApplyPose();
  static float Normalized(const StateTime& s);
  float ClipLengthOf(const std::string& state) const;
  static constexpr float kHandOverSeconds = 0.15f;

  AnimatorControllerPtr controller_;
  std::map<std::string, int> parameters_;
  StateTime state_, previous_;
  bool fading_ = false;
  float fadeElapsed_ = 0.0f, fadeDuration_ = 0.0f;
  float speed_ = 1.0f;
  std::map<std::string, Target> targets_;
};

}  // namespace engine
