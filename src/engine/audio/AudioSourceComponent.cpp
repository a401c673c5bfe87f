/*
 * Backs a scene component with an output voice made on demand, and keeps a process-wide list of
 * the live components so that code replacing or closing the output can reach their voices.
 * Constructors and destructors maintain that list. Template fields go through the same forwarding
 * setters as game calls, so reading them already creates the voice.
 */
#include "engine/audio/AudioSourceComponent.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"

namespace engine {
namespace {

std::vector<AudioSourceComponent*>& LiveComponents() {
  static std::vector<AudioSourceComponent*> live;
  return live;
}

}  // namespace

AudioSourceComponent::AudioSourceComponent() { LiveComponents().push_back(this); }

AudioSourceComponent::~AudioSourceComponent() { std::erase(LiveComponents(), this); }

void AudioSourceComponent::Register() { ComponentRegistry::Register<AudioSourceComponent>("AudioSource"); }

void AudioSourceComponent::ReleaseAllSources() {
  for (AudioSourceComponent* component : LiveComponents()) component->source_.reset();
}

void AudioSourceComponent::CarryOverSources(const std::function<void()>& reopen) {
  struct Held {
    AudioSourceComponent* component;
    AudioClipPtr clip;
    double time;
    bool playing, paused, loop;
    float pitch, volume;
  };
  std::vector<Held> held;
  // State is copied out first, since the old voices are gone once released. Components without a
  // voice are skipped: their next use makes one on the new output.
  for (AudioSourceComponent* c : LiveComponents()) {
    if (!c->source_) continue;
    const AudioSource& s = *c->source_;
    held.push_back(
        {c, s.Clip(), s.Time(), s.IsPlaying() && !s.IsPaused(), s.IsPaused(), s.Loop(), s.Pitch(), s.Volume()});
  }
  ReleaseAllSources();
  reopen();
  for (const Held& h : held) {
    // The saved pointer is raw, so it is looked up among the live components before use in case
    // `reopen` destroyed its owner.
    if (std::find(LiveComponents().begin(), LiveComponents().end(), h.component) == LiveComponents().end()) continue;
    AudioSource& s = h.component->Source();
    s.SetLoop(h.loop);
    s.SetPitch(h.pitch);
    s.SetVolume(h.volume);
    if (!h.clip || !h.clip->Ok()) continue;
    // Setting a clip rewinds, so the time must follow it, and Play() on the stopped voice then
    // starts there. A song paused at 42.5 s gets SetTime(42.5), Play(), Pause() and resumes from
    // 42.5.
    s.SetClip(h.clip);
    s.SetTime(h.time);
    if (h.playing || h.paused) s.Play();
    if (h.paused) s.Pause();
  }
}

// Const because the getters need a voice too, so even asking for the volume can create one.
AudioSource& AudioSourceComponent::Source() const {
  if (!source_) source_ = AudioSystem::Backend().CreateSource();
  return *source_;
}

bool AudioSourceComponent::ReadFields(const nlohmann::json& fields, std::string& error) {
  std::string clipPath;
  bool loop = false;
  float volume = 1.0f;
  float pitch = 1.0f;
  if (!fields::ReadString(fields, "clip", clipPath, error) || !fields::ReadBool(fields, "loop", loop, error) ||
      !fields::ReadFloat(fields, "volume", volume, error) || !fields::ReadFloat(fields, "pitch", pitch, error) ||
      !fields::ReadBool(fields, "playOnAwake", playOnAwake_, error)) {
    return false;
  }
  if (!clipPath.empty()) {
    // A missing resource is not logged by the loader, so the path goes into `error`.
    AudioClipPtr clip = AudioClip::LoadResource(clipPath);
    if (!clip) {
      error = "no sound resource " + clipPath;
      return false;
    }
    SetClip(clip);
  }
  SetLoop(loop);
  SetVolume(volume);
  SetPitch(pitch);
  return true;
}

void AudioSourceComponent::Awake() {
  if (playOnAwake_) Play();
}

void AudioSourceComponent::OnDestroy() { source_.reset(); }

}  // namespace engine
