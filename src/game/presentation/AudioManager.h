#pragma once
// The game's sound output. The music source holds a run's song (played once at the run's speed scale; its
// position is the clock the ball follows) or a looping song preview of the song list; sound effects are one-shots
// by name on the two effect sources. Song audio comes from SongAudioSource (packaged, cached or downloaded);
// volumes and the run state through AudioManagerLinks. The sound switch silences the music as well as the
// effects: a desktop player who switches sound off expects silence. Every operation tolerates a missing source (nothing
// plays).
//
// Music source states: idle (lastAudiotionID -1), a run's song, or a preview (looping).

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Delegate.h"
#include "game/core/Singleton.h"

namespace engine {
class AudioSource;
}

namespace pawbeat {

// Called when a run's song could not be loaded.
using AudioLoadFail = engine::Delegate<void()>;

class AudioManager : public Singleton<AudioManager> {
 public:
  using LoadSuccess = engine::Delegate<void(int)>;
  using ProgressBack = engine::Delegate<void(float)>;
  using TextBack = engine::Delegate<void(std::string)>;

  // Takes the three sources from the scene registry.
  void Init() override;

  // Loads song `id` for a run; `success(id)` once its clip is on the music source, `fail` (after the loading
  // screen is closed and, unless cancelled, a tip shows the error) when it cannot be had.
  void LoadAudio(int id, LoadSuccess success, AudioLoadFail fail);
  void OnHandleLoadSucess(int id, engine::AudioClipPtr clip);

  // Plays the music once at `pitch` (the run's speed scale); resumes a paused song where it stopped.
  void Play(float pitch);
  void Pause();
  // Position of the music in seconds of the clip (advances `pitch` seconds per real second), as the player hears
  // it: the device's position (its reported latency already taken off) less the audio offset.
  double PlayingTime() const;
  // The device's position without the offset: the calibration's clock.
  double MusicClipTime() const;
  // The audio offset in milliseconds (positive: the song is heard later than the device reports, as through
  // wireless headphones); the run's tiles, hops and landings follow the shifted clock.
  void SetAudioOffsetMs(int milliseconds) { audioOffsetMs = milliseconds; }
  int AudioOffsetMs() const { return audioOffsetMs; }
  // Puts the calibration's click track on the music source (stopping a preview) and plays it once.
  void PlayCalibrationClicks(engine::AudioClipPtr clip);
  // True while the music plays (not paused, stopped or ended).
  bool MusicPlaying() const;
  void StopBGMusic();
  // Fades the music out over 0.1 s, then AudioEnd.
  void SlowStop();
  void AudioEnd();

  // Starts the looping preview of song `id`. `fail` is the completion: an empty text when the preview plays,
  // the error text when it cannot.
  void DownLoadBGMusic(int id, ProgressBack downLoadProgress, TextBack fail);

  // Plays the effect clip "Audio/<shotName>" once, at the effects volume (silent while sound is off).
  void PlayOneShot(const std::string& shotName);
  // The music source takes the volumes of the settings at once (a slider moved, sound switched off or on).
  void ApplyVolumes();

  int lastAudiotionID = -1;
  // Length of the loaded song in whole seconds.
  int ClipLength = 0;

  engine::AudioSource* audioSource = nullptr;
  engine::AudioSource* shotSource = nullptr;
  engine::AudioSource* soundSource = nullptr;
  LoadSuccess loadSucess;

 private:
  // The sources, looked up again when the registry was empty at Init (the scene came later).
  engine::AudioSource* Music();
  engine::AudioSource* FirstShot();
  engine::AudioSource* SecondShot();

  void OnLoadFail(const AudioLoadFail& fail, const std::string& error);
  void OnPreviewSuccess(int id, engine::AudioClipPtr clip, const TextBack& fail, int serial);
  // Tweens the music volume to `volume` over `seconds`, replacing any volume tween still running.
  void TweenMusicVolume(float volume, float seconds, bool endAfter);
  void KillMusicVolumeTween();
  // Releases `clip` after 0.1 s unless it is back on the music source by then.
  void ReleaseLater(engine::AudioClipPtr clip);

  // Counts LoadAudio calls: a preview requested before the latest run's load never replaces that run's song.
  int runLoadSerial = 0;
  // A SlowStop's fade is running.
  bool fadingOut = false;
  int audioOffsetMs = 0;
};

}  // namespace pawbeat
