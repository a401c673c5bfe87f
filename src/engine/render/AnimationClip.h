#pragma once
// Procedural animation data: a clip moves, turns and scales parts of a model (found by path under the animated
// object) as functions of normalised time 0..1, given as key frames or as code. A controller is the set of clips
// one kind of model has, plus variants: a state whose clip is chosen by an integer parameter ("Idel" plays
// "Idel16" when "IdleState" is 16). Controllers are shared by every model of a kind, like materials.

#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class AnimChannel { Position, Rotation, Scale };  // local values; rotation in Euler degrees

struct Keyframe {
  float time;  // normalised 0..1
  glm::vec3 value;
};

struct AnimationTrack {
  std::string path;  // "" is the animated object itself, else a path below it ("body/head")
  AnimChannel channel = AnimChannel::Position;
  std::vector<Keyframe> keys;                // linear between keys, held before the first and after the last
  std::function<glm::vec3(float)> function;  // used instead of keys when set

  glm::vec3 Sample(float normalizedTime) const;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds at speed 1
  bool loop = false;
  std::vector<AnimationTrack> tracks;
};

struct AnimatorController {
  struct Variant {
    std::string parameter;
    int value;
    std::string clip;
  };
  std::map<std::string, AnimationClip> clips;
  std::map<std::string, std::vector<Variant>> variants;  // by state name
  // A state whose clip does not loop hands over to this state when its clip ends (an entrance, then the idle).
  std::map<std::string, std::string> next;
  std::string defaultState;  // played on start, may be empty

  void AddClip(AnimationClip clip);
  // The clip a state plays given the parameters: its first matching variant, else the clip of the same name.
  const AnimationClip* Resolve(const std::string& state, const std::map<std::string, int>& parameters) const;
  bool HasState(const std::string& state) const;

  // From JSON: {"default": "Idel", "clips": [{"name", "length", "loop", "next", "tracks": [{"path", "channel":
  // "position"|"rotation"|"scale", "keys": [[t, [x, y, z]], ...]}]}], "variants": [{"state", "parameter", "value",
  // "clip"}]}. nullopt with `error` set on a malformed document.
  static std::optional<AnimatorController> FromJson(const nlohmann::json& json, std::string& error);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// Shared controllers by name; templates refer to them ("controller": "Cat").
class AnimatorControllers {
 public:
  static void Register(const std::string& name, AnimatorControllerPtr controller);
  // The registered controller, or the resource "Anim/" + name loaded once; nullptr with one error line.
  static AnimatorControllerPtr Get(const std::string& name);
  static void Clear();
};

}  // namespace engine
