/*
 * Moves playback positions by frame time alone. Update passes each positive frame time to the
 * registered sources, which use up their start delay first and then advance their clock by the
 * rest times the pitch. The caller of CreateSource owns the source while the backend keeps a plain
 * pointer, so a source unregisters itself when destroyed, and a backend destroyed first orphans
 * those that remain.
 */
#include "engine/audio/VirtualAudioBackend.h"

#include <algorithm>

#include "engine/audio/FrameClock.h"
#include "engine/base/Log.h"

namespace engine {

class VirtualAudioSource final : public FrameClockSource {
 public:
  explicit VirtualAudioSource(VirtualAudioBackend* backend) : backend_(backend) { backend_->sources_.push_back(this); }
  ~VirtualAudioSource() override {
    if (backend_) std::erase(backend_->sources_, this);
  }
  void Orphan() {
    Stop();
    // Keeps the source's later destructor from reaching into the destroyed backend's list.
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

  void Play() override {
    if (!clip_) return;
    // A SetTime after the end clears `ended_`, so the position it chose survives this rewind.
    if (state_ == State::Playing || ended_) position_ = 0.0;
    // A resume keeps whatever delay was left when the pause came.
    if (state_ != State::Paused) silentLeft_ = backend_ ? backend_->startDelay_ : 0.0;
    ended_ = false;
    state_ = State::Playing;
  }
  void Pause() override {
    if (state_ == State::Playing) state_ = State::Paused;
  }
  void Stop() override { StopClock(); }
  void PlayOneShot(const AudioClipPtr& clip, float /*volumeScale*/) override {
    if (!clip || !clip->Ok()) return;
    shots_.push_back(clip->Length());
  }

  void SetPitch(float pitch) override { pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch); }
  void SetVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }

  void SetTime(double seconds) override {
    if (!clip_) return;
    position_ = std::clamp(seconds, 0.0, clip_->Length());
    ended_ = false;
  }

  void Advance(double seconds) {
    if (state_ == State::Paused) return;
    CountDownShots(shots_, seconds * pitch_);
    if (state_ != State::Playing || !clip_) return;
    // With 0.03 s of delay left, a 0.05 s frame moves the clock by 0.02 s times the pitch. This
    // must be worked out before `silentLeft_` is lowered.
    const double heard = std::max(0.0, seconds - silentLeft_);
    silentLeft_ = std::max(0.0, silentLeft_ - seconds);
    AdvanceClock(heard * pitch_);
  }

 private:
  VirtualAudioBackend* backend_;
  double silentLeft_ = 0.0;  // frame time until a clip just started is heard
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
