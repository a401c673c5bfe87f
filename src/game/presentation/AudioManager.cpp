#include "game/presentation/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameCommons.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/presentation/AudioManagerLinks.h"
#include "game/presentation/SongAudioSource.h"
#include "game/progress/PlayerSettings.h"

namespace pawbeat {

void AudioManager::Init() {
  audioSource = GameCommons::MusicSource;
  shotSource = GameCommons::BGSource;
  soundSource = GameCommons::ShotSource;
  if (!audioSource || !shotSource || !soundSource) engine::Log::Info("AudioManager: some audio sources are missing");
  audioOffsetMs = PlayerSettings::AudioOffsetMs();
}

engine::AudioSource* AudioManager::Music() {
  if (!audioSource) audioSource = GameCommons::MusicSource;
  return audioSource;
}

engine::AudioSource* AudioManager::FirstShot() {
  if (!shotSource) shotSource = GameCommons::BGSource;
  return shotSource;
}

engine::AudioSource* AudioManager::SecondShot() {
  if (!soundSource) soundSource = GameCommons::ShotSource;
  return soundSource;
}

// --- a run's song ---

void AudioManager::LoadAudio(int id, LoadSuccess success, AudioLoadFail fail) {
  if (engine::AudioSource* music = Music()) {
    KillMusicVolumeTween();
    fadingOut = false;
    music->SetVolume(AudioManagerLinks::MusicVolume());
  }
  loadSucess = success;
  ++runLoadSerial;
  auto progress = SongAudioSource::ProgressBack::FromCallable(
      [](float value) { MessageManager::BroadMessageIfHeard(MessageNames::OnHandleDownLoadProgress, value); });
  // A clip that did not decode would start a run with no song and no clock: it is a failed load.
  auto onSuccess = SongAudioSource::SuccessBack::FromCallable([this, fail](int songID, engine::AudioClipPtr clip) {
    if (clip && clip->Ok()) {
      OnHandleLoadSucess(songID, std::move(clip));
    } else {
      OnLoadFail(fail, kSongUnreadableText);
    }
  });
  auto onFail = SongAudioSource::FailBack::FromCallable([this, fail](std::string error) { OnLoadFail(fail, error); });
  SongAudioSource::Current().DownLoadSongByID(id, progress, onSuccess, onFail, true);
}

void AudioManager::OnHandleLoadSucess(int id, engine::AudioClipPtr clip) {
  lastAudiotionID = id;
  if (engine::AudioSource* music = Music()) {
    music->SetTime(0.0);
    music->SetClip(clip);
  }
  // The cast drops the fraction, so 183.7 s becomes 183; a null clip gives 0.
  ClipLength = clip ? static_cast<int>(clip->Length()) : 0;
  // Called last, so that the callback finds the clip, its length and the id already in place.
  if (loadSucess) loadSucess(id);
}

namespace {

constexpr const char* kSongLoadFailed = "Could not load the song. Check your connection and try again.";

// Whether a failure's text is one of the game's own player messages (its English table's "message." texts).
bool IsPlayerMessage(const std::string& text) {
  for (const auto& [key, english] : engine::Strings::Table(engine::Strings::kEnglish)) {
    if (key.rfind("message.", 0) == 0 && english == text) return true;
  }
  return false;
}

}  // namespace

// An empty error text is the player's cancel: no tip then. A text of the network or the system is for the log;
// the player reads what to do.
void AudioManager::OnLoadFail(const AudioLoadFail& fail, const std::string& error) {
  if (fail) fail();
  AudioManagerLinks::CallResetGameState();
  AudioManagerLinks::CallClosePanel(PanelType::LoadingPanel);
  if (error.empty()) return;
  std::string tip = error;
  if (!IsPlayerMessage(error)) {
    engine::Log::Warning("song: cannot load: " + error);
    tip = kSongLoadFailed;  // the tip shows it in the player's language
  }
  AudioManagerLinks::CallOpenPanel(PanelType::TipPanel);
  MessageManager::BroadMessage(MessageNames::OnHandleTip, tip);
}

void AudioManager::Play(float pitch) {
  engine::AudioSource* music = Music();
  if (!music) return;
  // A preview leaves the source looping, and a run's song must end.
  music->SetLoop(false);
  music->SetPitch(pitch);
  music->Play();
}

void AudioManager::Pause() {
  if (engine::AudioSource* music = Music()) music->Pause();
}

double AudioManager::PlayingTime() const {
  engine::AudioSource* music = audioSource ? audioSource : GameCommons::MusicSource;
  if (!music) return 0.0;
  // The offset is heard time; the clip runs `pitch` seconds per second of it.
  return music->Time() - audioOffsetMs / 1000.0 * music->Pitch();
}

double AudioManager::MusicClipTime() const {
  engine::AudioSource* music = audioSource ? audioSource : GameCommons::MusicSource;
  return music ? music->Time() : 0.0;
}

void AudioManager::PlayCalibrationClicks(engine::AudioClipPtr clip) {
  engine::AudioSource* music = Music();
  if (!music || !clip) return;
  KillMusicVolumeTween();
  fadingOut = false;
  lastAudiotionID = -1;  // whatever preview was loaded is gone from the source
  music->SetClip(std::move(clip));
  music->SetLoop(false);
  music->SetPitch(1.0f);
  // The clicks play even with the music turned down: they are what the player taps to.
  music->SetVolume(std::max(AudioManagerLinks::MusicVolume(), AudioManagerLinks::ShotVolume()));
  music->Play();
}

bool AudioManager::MusicPlaying() const {
  engine::AudioSource* music = audioSource ? audioSource : GameCommons::MusicSource;
  return music && music->IsPlaying() && !music->IsPaused();
}

void AudioManager::StopBGMusic() {
  if (engine::AudioSource* music = Music()) music->Stop();
  // Forgetting the id makes the next preview request the song again. AudioEnd keeps it, so a
  // preview of the song just played can replay the clip at once.
  lastAudiotionID = -1;
}

void AudioManager::SlowStop() { TweenMusicVolume(0.0f, 0.1f, true); }

void AudioManager::ApplyVolumes() {
  engine::AudioSource* music = Music();
  // A song fading out ends at 0 whatever the settings say; AudioEnd puts the volume back.
  if (!music || fadingOut) return;
  KillMusicVolumeTween();
  music->SetVolume(AudioManagerLinks::MusicVolume());
}

void AudioManager::AudioEnd() {
  fadingOut = false;
  engine::AudioSource* music = Music();
  if (!music) return;
  KillMusicVolumeTween();
  music->Stop();
  music->SetPitch(1.0f);
  music->SetVolume(AudioManagerLinks::MusicVolume());
}

// --- volume tweens and delayed releases ---

void AudioManager::TweenMusicVolume(float volume, float seconds, bool endAfter) {
  engine::AudioSource* music = Music();
  if (!music) return;
  fadingOut = endAfter;
  // A fade still running would otherwise fight the new one, and a fade-out's end would stop the next song.
  KillMusicVolumeTween();
  auto tween = engine::TweenManager::Main().To<float>(
      [music] { return music->Volume(); }, [music](const float& v) { music->SetVolume(v); }, volume, seconds, music);
  if (endAfter) tween.OnComplete([this] { AudioEnd(); });
}

void AudioManager::KillMusicVolumeTween() {
  if (audioSource) engine::TweenManager::Main().Kill(audioSource);
}

void AudioManager::ReleaseLater(engine::AudioClipPtr clip) {
  if (!clip) return;
  // The captured pointer keeps the clip alive during the delay, and the comparison is made when
  // the delay ends, not when it starts.
  engine::TweenManager::Main().DelayedCall(0.1f, [this, clip] {
    engine::AudioSource* music = Music();
    if (music && music->Clip() == clip) return;
    clip->Release();
  });
}

// --- sound effects ---

void AudioManager::PlayOneShot(const std::string& shotName) {
  engine::AudioClipPtr clip = engine::AudioClip::LoadResource("Audio/" + shotName);
  if (!clip) {
    engine::Log::Error("the shotName is not exist:" + shotName);
    return;
  }
  if (!clip->Ok()) return;  // a damaged effect file: its loading already said why
  engine::AudioSource* source = FirstShot();
  if (!source || source->IsPlaying()) source = SecondShot() ? SecondShot() : source;
  if (!source) return;
  // Putting a clip on a source stops what it plays: only do it when that cuts nothing.
  if (!source->IsPlaying() && source->Clip() != clip) source->SetClip(clip);
  source->PlayOneShot(clip, AudioManagerLinks::ShotVolume());
}

}  // namespace pawbeat
