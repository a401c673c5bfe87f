#pragma once
// The "AudioSource" component: an audio source on a GameObject, so templates and the scene can hold the game's
// music and effect sources. It is an AudioSource itself, forwarding to one made on AudioSystem's output when
// first used. Template fields (all optional): "clip" (a packaged sound resource, "Audio/btn"), "loop",
// "volume", "pitch", "playOnAwake".

#include <functional>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSourceComponent final : public Component, public AudioSource {
 public:
  AudioSourceComponent();
  ~AudioSourceComponent() override;

  // Registers the type under "AudioSource" for templates.
  static void Register();
  // Drops the device source of every component (the output is closing); each makes a new one when used again.
  static void ReleaseAllSources();
  // Runs `reopen` (which replaces the output) between taking down every component's source and making it again
  // on the new output with what it held: clip, position, loop, pitch, volume, playing or paused. A song goes on
  // from where it was; one-shots under way are dropped.
  static void CarryOverSources(const std::function<void()>& reopen);

  bool ReadFields(const nlohmann::json& fields, std::string& error) override;

  void SetClip(AudioClipPtr clip) override { Source().SetClip(std::move(clip)); }
  const AudioClipPtr& Clip() const override { return Source().Clip(); }
  void Play() override { Source().Play(); }
  void Pause() override { Source().Pause(); }
  void Stop() override { Source().Stop(); }
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale) override { Source().PlayOneShot(clip, volumeScale); }
  void SetLoop(bool loop) override { Source().SetLoop(loop); }
  bool Loop() const override { return Source().Loop(); }
  void SetPitch(float pitch) override { Source().SetPitch(pitch); }
  float Pitch() const override { return Source().Pitch(); }
  void SetVolume(float volume) override { Source().SetVolume(volume); }
  float Volume() const override { return Source().Volume(); }
  bool IsPlaying() const override { return Source().IsPlaying(); }
  bool IsPaused() const override { return Source().IsPaused(); }
  double Time() const override { return Source().Time(); }
  void SetTime(double seconds) override { Source().SetTime(seconds); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  AudioSource& Source() const;

  mutable std::unique_ptr<AudioSource> source_;
  bool playOnAwake_ = false;
};

}  // namespace engine
