#pragma once
// An AudioSource on the OpenAL device: a streamed voice for its clip, a few static voices for one-shots, and
// the smoothed clock. The device reports the mixer's read position once per mix period; Refresh (once a frame)
// turns that, minus the output latency, into the smooth position that Time() returns.

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/PositionSmoother.h"

namespace engine {

class OpenAlBackend;
class OpenAlStream;

class OpenAlSource final : public AudioSource {
 public:
  explicit OpenAlSource(OpenAlBackend* backend);
  ~OpenAlSource() override;

  void SetClip(AudioClipPtr clip) override;
  const AudioClipPtr& Clip() const override { return clip_; }
  void Play() override;
  void Pause() override;
  void Stop() override;
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale) override;
  void SetLoop(bool loop) override;
  bool Loop() const override { return loop_; }
  void SetPitch(float pitch) override;
  float Pitch() const override { return pitch_; }
  void SetVolume(float volume) override;
  float Volume() const override { return volume_; }
  bool IsPlaying() const override;
  bool IsPaused() const override { return state_ == State::Paused; }
  double Time() const override { return position_; }
  void SetTime(double seconds) override;

  // The frame step: reads the device position and advances the smoothed clock.
  void Refresh(double now);
  // The backend is closing while this source lives: let go of every device object; the source stays silent.
  void Orphan();

 private:
  enum class State { Stopped, Playing, Paused, Ended };
  struct ShotVoice {
    unsigned source = 0;
    unsigned buffer = 0;
    float volumeScale = 1.0f;
  };
  int64_t ToFrames(double seconds) const;
  void Restart(double seconds, bool paused);
  ShotVoice* FreeShotVoice();

  OpenAlBackend* backend_;
  std::unique_ptr<OpenAlStream> stream_;
  std::vector<ShotVoice> shots_;
  size_t nextShot_ = 0;
  AudioClipPtr clip_;
  State state_ = State::Stopped;
  bool loop_ = false;
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  double position_ = 0.0;
  // Set by every (re)start: until the device reports the first audible frame past the start, the clock holds
  // still, so nothing runs ahead of a song the player cannot hear yet.
  bool awaitingSound_ = false;
  double startPosition_ = 0.0;
  PositionSmoother smoother_;
};

}  // namespace engine
