#pragma once
// Internal to the audio module: the clock of a source no device times, moved on by frame time × pitch (the
// virtual backend's sources, and the page's while the browser does not play them yet).

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"

namespace engine {

// Each one-shot's clip seconds left, counted down by `step`; one that ran out is no longer heard.
inline void CountDownShots(std::vector<double>& shots, double step) {
  for (double& left : shots) left -= step;
  std::erase_if(shots, [](double left) { return left <= 0.0; });
}

// Moves a clip's position on by `step`; a looping clip wraps. True when a clip that does not loop reached its
// end: the position then stays at its length.
inline bool AdvanceClip(double& position, double step, double length, bool loop) {
  position += step;
  if (position < length) return false;
  if (loop && length > 0.0) {
    position = std::fmod(position, length);
    return false;
  }
  position = length;
  return true;
}

// What such a source keeps alike in both builds: its clip, play state, loop, pitch, volume, position and the
// one-shots still heard. The backend's source adds what starts, times and stops the sound.
class FrameClockSource : public AudioSource {
 public:
  const AudioClipPtr& Clip() const override { return clip_; }
  void SetLoop(bool loop) override { loop_ = loop; }
  bool Loop() const override { return loop_; }
  float Pitch() const override { return pitch_; }
  float Volume() const override { return volume_; }
  bool IsPlaying() const override { return state_ == State::Playing || (state_ != State::Paused && !shots_.empty()); }
  bool IsPaused() const override { return state_ == State::Paused; }
  double Time() const override { return position_; }

 protected:
  enum class State { Stopped, Playing, Paused };

  // Stopped and rewound, the one-shots gone.
  void StopClock() {
    state_ = State::Stopped;
    ended_ = false;
    position_ = 0.0;
    shots_.clear();
  }
  // The clip's position on by `step`; a clip that does not loop stops at its end.
  void AdvanceClock(double step) {
    if (AdvanceClip(position_, step, clip_->Length(), loop_)) {
      ended_ = true;
      state_ = State::Stopped;
    }
  }

  AudioClipPtr clip_;
  State state_ = State::Stopped;
  bool ended_ = false;
  bool loop_ = false;
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  double position_ = 0.0;
  std::vector<double> shots_;  // clip seconds left of each one-shot
};

}  // namespace engine
