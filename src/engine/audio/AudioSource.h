#pragma once
// One voice of the audio output, as the game sees it: a clip, play/pause/stop, loop, pitch, volume, one-shots
// layered over it, and the playback position. Made by an AudioBackend; the OpenAL device and the virtual clock
// implement it alike, so game code never knows which one it talks to. Main thread only.
//
// Contracts shared by every backend:
// - Play() on a stopped source starts at Time() (0 unless set); on a paused source it resumes where it paused;
//   on a playing source it restarts the clip from the beginning.
// - Time() is in seconds of the clip: at pitch p it advances p seconds per real second. While playing it is
//   smooth and never goes backwards; Stop(), SetTime(), SetClip() and a loop's wrap are the only ways back.
//   A clip played to its end (no loop) stops there: IsPlaying() turns false and Time() stays at the length
//   until the next Play() starts over.
// - After a Play() that starts the clip (not a resume), Time() may hold at its start until the song is heard
//   (a device's first mix period and output latency); it runs from the first update in which it moves.
// - Setting a clip stops the source and rewinds it.

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource {
 public:
  virtual ~AudioSource() = default;

  // Puts a clip on the source (nullptr clears it); a failed or released clip is refused with a log line.
  virtual void SetClip(AudioClipPtr clip) = 0;
  virtual const AudioClipPtr& Clip() const = 0;

  virtual void Play() = 0;
  virtual void Pause() = 0;
  // Stops the clip and the one-shots and rewinds to 0.
  virtual void Stop() = 0;
  // Plays `clip` once on top of whatever the source plays, at the source's pitch and volume × volumeScale.
  virtual void PlayOneShot(const AudioClipPtr& clip, float volumeScale) = 0;

  virtual void SetLoop(bool loop) = 0;
  virtual bool Loop() const = 0;
  // Playback rate and pitch together; clamped to [0.05, 8].
  virtual void SetPitch(float pitch) = 0;
  virtual float Pitch() const = 0;
  // Linear gain, clamped to [0, 1]; applies to the one-shots too.
  virtual void SetVolume(float volume) = 0;
  virtual float Volume() const = 0;

  // True while the clip or any of its one-shots is audible (not paused, not stopped, not ended).
  virtual bool IsPlaying() const = 0;
  // True while paused (Play() resumes).
  virtual bool IsPaused() const = 0;
  virtual double Time() const = 0;
  // Moves the playback position (clamped to the clip); keeps playing or paused as it was.
  virtual void SetTime(double seconds) = 0;
};

// Limits every backend applies to the pitch.
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 8.0f;

}  // namespace engine
