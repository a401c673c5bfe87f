// The song list's looping previews on the music source.
#include "engine/audio/AudioSource.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/AudioManagerLinks.h"
#include "game/presentation/SongAudioSource.h"

namespace pawbeat {

void AudioManager::DownLoadBGMusic(int id, ProgressBack downLoadProgress, TextBack fail) {
  // 1. Silence what plays and bring the volume back up to the setting.
  if (engine::AudioSource* music = Music()) music->Stop();
  TweenMusicVolume(AudioManagerLinks::MusicVolume(), 0.5f, false);

  // 2. Already on the music source: replay it, no request.
  if (id == lastAudiotionID) {
    if (engine::AudioSource* music = Music()) {
      music->SetLoop(true);  // the clip may be the song of the run that just ended, which played once
      music->Play();
    }
    if (fail) fail(std::string());
    return;
  }

  // 3. Fetch it without the loading screen.
  auto onSuccess = SongAudioSource::SuccessBack::FromCallable(
      [this, fail, serial = runLoadSerial](int songID, engine::AudioClipPtr clip) {
        OnPreviewSuccess(songID, std::move(clip), fail, serial);
      });
  auto onFail = SongAudioSource::FailBack::FromCallable([fail](std::string error) {
    if (fail) fail(error);
  });
  SongAudioSource::Current().DownLoadSongByID(id, downLoadProgress, onSuccess, onFail, false);
}

void AudioManager::OnPreviewSuccess(int id, engine::AudioClipPtr clip, const TextBack& fail, int serial) {
  // A run began, or a run's song was asked for, while the preview loaded: the run keeps the music source.
  if (AudioManagerLinks::GetRunHasBegun() || serial != runLoadSerial) {
    ReleaseLater(std::move(clip));
    return;
  }
  if (!clip || !clip->Ok()) {
    if (fail) fail(kSongUnreadableText);
    return;
  }
  lastAudiotionID = id;
  if (engine::AudioSource* music = Music()) {
    engine::AudioClipPtr previous = music->Clip();
    if (previous != clip) ReleaseLater(previous);
    music->SetClip(clip);
    music->SetLoop(true);
    music->Play();
  }
  if (fail) fail(std::string());
}

}  // namespace pawbeat
