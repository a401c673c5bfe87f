/*
 * Turns JSON animator descriptions into controllers, keeps them by name for sharing, and works out
 * which clip a state plays and what value a track has at a given time. A lookup goes to the shared
 * library first; on a miss the text is loaded, parsed, checked track by track and stored for later
 * callers. Sampling relies on the key order that loading sets up.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"

namespace engine {
namespace {

std::map<std::string, AnimatorControllerPtr>& Library() {
  static std::map<std::string, AnimatorControllerPtr> library;
  return library;
}

// On failure the components before the bad one are already written to `out`, so a caller must drop
// the result.
bool ReadVec3(const nlohmann::json& j, glm::vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// A missing channel means position, but an unknown one is an error. A failed read leaves the track
// half filled; FromJson then discards the whole controller.
bool ReadTrack(const nlohmann::json& j, AnimationTrack& track, std::string& error) {
  track.path = j.value("path", std::string());
  const std::string channel = j.value("channel", std::string("position"));
  if (channel == "position") {
    track.channel = AnimChannel::Position;
  } else if (channel == "rotation") {
    track.channel = AnimChannel::Rotation;
  } else if (channel == "scale") {
    track.channel = AnimChannel::Scale;
  } else {
    error = "unknown channel " + channel;
    return false;
  }
  const auto keys = j.find("keys");
  if (keys == j.end() || !keys->is_array() || keys->empty()) {
    error = "a track needs keys [[time, [x, y, z]], ...]";
    return false;
  }
  for (const auto& key : *keys) {
    Keyframe frame{};
    if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !ReadVec3(key[1], frame.value)) {
      error = "a track needs keys [[time, [x, y, z]], ...]";
      return false;
    }
    frame.time = key[0].get<float>();
    track.keys.push_back(frame);
  }
  // Sample's binary search needs ascending times. Stable order lets two keys share a time to make
  // a jump: between other keys, the one listed last holds from that moment on.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  return true;
}

}  // namespace

// A set `function` overrides the keys. Outside the keyed range the end values hold.
glm::vec3 AnimationTrack::Sample(float t) const {
  if (function) return function(t);
  if (keys.empty()) return glm::vec3(0.0f);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The two range checks above leave a key on either side of t, so `next - 1` is valid. With keys
  // 10 at time 0 and 20 at time 2, t = 0.5 gives f = 0.25 and the value 12.5.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  auto prev = next - 1;
  const float span = next->time - prev->time;
  const float f = span > 0.0f ? (t - prev->time) / span : 1.0f;
  return prev->value + (next->value - prev->value) * f;
}

void AnimatorController::AddClip(AnimationClip clip) {
  std::string name = clip.name;
  clips[name] = std::move(clip);
}

// The first listed variant whose parameter matches and whose clip exists wins; otherwise the clip
// named like the state is used, or nullptr. The pointer refers into `clips`, so it must not
// outlive the controller.
const AnimationClip* AnimatorController::Resolve(const std::string& state,
                                                 const std::map<std::string, int>& parameters) const {
  if (auto v = variants.find(state); v != variants.end()) {
    for (const Variant& variant : v->second) {
      auto p = parameters.find(variant.parameter);
      if (p != parameters.end() && p->second == variant.value) {
        if (auto c = clips.find(variant.clip); c != clips.end()) return &c->second;
      }
    }
  }
  auto c = clips.find(state);
  return c == clips.end() ? nullptr : &c->second;
}

// True for a state with variants alone, for which Resolve can still return nullptr when none
// matches.
bool AnimatorController::HasState(const std::string& state) const {
  return clips.count(state) != 0 || variants.count(state) != 0;
}

std::optional<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json, std::string& error) {
  try {
    AnimatorController controller;
    controller.defaultState = json.value("default", std::string());
    for (const auto& c : json.value("clips", nlohmann::json::array())) {
      AnimationClip clip;
      clip.name = c.at("name").get<std::string>();
      // Zero and negative lengths become 0.001, so a loaded clip's length stays positive.
      clip.length = std::max(0.001f, c.value("length", 1.0f));
      clip.loop = c.value("loop", false);
      if (std::string next = c.value("next", std::string()); !next.empty()) controller.next[clip.name] = next;
      for (const auto& t : c.value("tracks", nlohmann::json::array())) {
        AnimationTrack track;
        if (!ReadTrack(t, track, error)) {
          error = "clip " + clip.name + ": " + error;
          return std::nullopt;
        }
        clip.tracks.push_back(std::move(track));
      }
      controller.AddClip(std::move(clip));
    }
    for (const auto& v : json.value("variants", nlohmann::json::array())) {
      // File order is kept because it sets the priority in Resolve.
      controller.variants[v.at("state").get<std::string>()].push_back(
          {v.at("parameter").get<std::string>(), v.at("value").get<int>(), v.at("clip").get<std::string>()});
    }
    return controller;
  } catch (const nlohmann::json::exception& e) {
    error = std::string("malformed animator: ") + e.what();
    return std::nullopt;
  }
}

void AnimatorControllers::Register(const std::string& name, AnimatorControllerPtr controller) {
  Library()[name] = std::move(controller);
}

// Failures are not stored, so a later call tries the load again and logs again.
AnimatorControllerPtr AnimatorControllers::Get(const std::string& name) {
  if (auto it = Library().find(name); it != Library().end()) return it->second;
  std::optional<std::string> text = Resources::LoadText("Anim/" + name);
  if (!text) {
    Log::Error("render: animator controller not found: " + name);
    return nullptr;
  }
  std::string error;
  // With exceptions off, bad syntax gives a discarded value and leaves `error` empty, hence the
  // fallback text below.
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  std::optional<AnimatorController> controller =
      json.is_discarded() ? std::nullopt : AnimatorController::FromJson(json, error);
  if (!controller) {
    Log::Error("render: animator controller " + name + ": " + (error.empty() ? "malformed JSON" : error));
    return nullptr;
  }
  auto shared = std::make_shared<const AnimatorController>(std::move(*controller));
  Library()[name] = shared;
  return shared;
}

// Drops registered controllers as well as loaded ones; pointers already handed out keep theirs
// alive.
void AnimatorControllers::Clear() { Library().clear(); }

}  // namespace engine
