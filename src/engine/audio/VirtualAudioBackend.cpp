#include "engine/audio/VirtualAudioBackend.h"

#include <algorithm>

#include "engine/audio/FrameClock.h"
#include "engine/base/Log.h"

namespace engine {

class VirtualAudioSource final : public AudioSource {
 public:
  explicit VirtualAudioSource(VirtualAudioBackend* backend) : backend_(backend) { backend_->sources_.push_back(this); }
  ~VirtualAudioSource() override {
    if (backend_) std::erase(backend_->sources_, this);
  }
  void Orphan() {
    Stop();
    backend_ = nullptr;
  }

  void SetClip(AudioClipPtr clip) override {
    if (clip && !clip->Ok()) {
      Log::Error("audio: a source refused clip " + clip->Name() + ": it failed to load or was released");
      return;
    }
    Stop();
    clip_ = std::move(clip);
  }
  const AudioClipPtr& Clip() const override { return clip_; }

  void Play() override {
    if (!clip_) return;
    if (state_ == State::Playing || ended_) position_ = 0.0;
    if (state_ != State::Paused) silentLeft_ = backend_ ? backend_->startDelay_ : 0.0;
    ended_ = false;
    state_ = State::Playing;
  }
  void Pause() override {
    if (state_ == State::Playing) state_ = State::Paused;
  }
  void Stop() override {
    state_ = State::Stopped;
    ended_ = false;
    position_ = 0.0;
    shots_.clear();
  }
  void PlayOneShot(const AudioClipPtr& clip, float /*volumeScale*/) override {
    if (!clip || !clip->Ok()) return;
    shots_.push_back(clip->Length());
  }

  void SetLoop(bool loop) override { loop_ = loop; }
  bool Loop() const override { return loop_; }
  void SetPitch(float pitch) override { pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch); }
  float Pitch() const override { return pitch_; }
  void SetVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }
  float Volume() const override { return volume_; }

  bool IsPlaying() const override { return state_ == State::Playing || (state_ != State::Paused && !shots_.empty()); }
  bool IsPaused() const override { return state_ == State::Paused; }
  double Time() const override { return position_; }
  void SetTime(double seconds) override {
    if (!clip_) return;
    position_ = std::clamp(seconds, 0.0, clip_->Length());
    ended_ = false;
  }

  void Advance(double seconds) {
    if (state_ == State::Paused) return;
    CountDownShots(shots_, seconds * pitch_);
    if (state_ != State::Playing || !clip_) return;
    const double heard = std::max(0.0, seconds - silentLeft_);
    silentLeft_ = std::max(0.0, silentLeft_ - seconds);
    if (AdvanceClip(position_, heard * pitch_, clip_->Length(), loop_)) {
      ended_ = true;
      state_ = State::Stopped;
    }
  }

 private:
  enum class State { Stopped, Playing, Paused };
  VirtualAudioBackend* backend_;
  AudioClipPtr clip_;
  State state_ = State::Stopped;
  bool ended_ = false;
  bool loop_ = false;
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  double position_ = 0.0;
  double silentLeft_ = 0.0;    // frame time until a clip just started is heard
  std::vector<double> shots_;  // clip seconds left of each one-shot
};

VirtualAudioBackend::~VirtualAudioBackend() {
  for (VirtualAudioSource* source : sources_) source->Orphan();
}

std::unique_ptr<AudioSource> VirtualAudioBackend::CreateSource() { return std::make_unique<VirtualAudioSource>(this); }

void VirtualAudioBackend::Update(double frameSeconds) {
  if (frameSeconds <= 0.0) return;
  for (VirtualAudioSource* source : sources_) source->Advance(frameSeconds);
}

}  // namespace engine
