#pragma once
// Shared set-up of the audio manager tests: a clean game on the virtual audio clock, the three scene sources
// (recording the one-shots they are asked to play), a scratch persistent folder and resource root, test songs
// encoded by lame at test time, a scripted song source, and the links recorded.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "game/core/AppConstant.h"
#include "game/core/GameCommons.h"
#include "game/core/GameReset.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/AudioManagerLinks.h"
#include "game/presentation/LocalSongAudioSource.h"
#include "game/presentation/SongAudioSource.h"
#include "support/TestTempFolder.h"
#include "unit/engine/audio/AudioTestFiles.h"

namespace pawbeat::testing {

// A source that plays through a virtual one and remembers the volume scale of every one-shot.
class RecordingSource final : public engine::AudioSource {
 public:
  explicit RecordingSource(std::unique_ptr<engine::AudioSource> inner) : inner_(std::move(inner)) {}
  void SetClip(engine::AudioClipPtr clip) override { inner_->SetClip(std::move(clip)); }
  const engine::AudioClipPtr& Clip() const override { return inner_->Clip(); }
  void Play() override { inner_->Play(); }
  void Pause() override { inner_->Pause(); }
  void Stop() override { inner_->Stop(); }
  void PlayOneShot(const engine::AudioClipPtr& clip, float volumeScale) override {
    shotScales.push_back(volumeScale);
    inner_->PlayOneShot(clip, volumeScale);
  }
  void SetLoop(bool loop) override { inner_->SetLoop(loop); }
  bool Loop() const override { return inner_->Loop(); }
  void SetPitch(float pitch) override { inner_->SetPitch(pitch); }
  float Pitch() const override { return inner_->Pitch(); }
  void SetVolume(float volume) override { inner_->SetVolume(volume); }
  float Volume() const override { return inner_->Volume(); }
  bool IsPlaying() const override { return inner_->IsPlaying(); }
  bool IsPaused() const override { return inner_->IsPaused(); }
  double Time() const override { return inner_->Time(); }
  void SetTime(double seconds) override { inner_->SetTime(seconds); }

  std::vector<float> shotScales;

 private:
  std::unique_ptr<engine::AudioSource> inner_;
};

// A song source the test answers by hand: it keeps every request.
class ScriptedSongSource final : public SongAudioSource {
 public:
  struct Request {
    int songID;
    ProgressBack progress;
    SuccessBack success;
    FailBack fail;
    bool showTip;
  };
  void DownLoadSongByID(int songID, ProgressBack progress, SuccessBack loadSuccess, FailBack loadFail,
                        bool showTip) override {
    requests.push_back({songID, progress, loadSuccess, loadFail, showTip});
  }
  std::vector<Request> requests;
};

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameReset::ResetAll();
    engine::Log::SetEcho(false);
    folder_ = pawbeat::testsupport::ThisTestsTempFolder("audiomanager");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "data" / "mp3");
    std::filesystem::create_directories(folder_ / "assets" / "Audio");
    std::filesystem::create_directories(folder_ / "assets" / "CSV");
    engine::PersistentFolder::Override((folder_ / "data").string());
    engine::Preferences::Reset();  // opened afresh in this test's folder
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot((folder_ / "assets").string());
    AppConstant::Configure(720, 1560, (folder_ / "assets").string(), (folder_ / "data").string(),
                           (folder_ / "assets").string());
    engine::AudioClip::ClearResourceCache();

    backend_ = &engine::AudioSystem::Open(engine::AudioOutput::Virtual);
    music = std::make_unique<RecordingSource>(backend_->CreateSource());
    first = std::make_unique<RecordingSource>(backend_->CreateSource());
    second = std::make_unique<RecordingSource>(backend_->CreateSource());
    GameCommons::MusicSource = music.get();
    GameCommons::BGSource = first.get();
    GameCommons::ShotSource = second.get();

    AudioManagerLinks::SoundVolume = [this] { return soundVolume; };
    AudioManagerLinks::SoundState = [this] { return soundState; };
    AudioManagerLinks::RunHasBegun = [this] { return runHasBegun; };
    AudioManagerLinks::ResetGameState = [this] { events.push_back("reset"); };
    AudioManagerLinks::OpenPanel = [this](PanelType t) { events.push_back("open " + Name(t)); };
    AudioManagerLinks::ClosePanel = [this](PanelType t) { events.push_back("close " + Name(t)); };
  }

  void TearDown() override {
    GameReset::ResetAll();
    engine::AudioClip::ClearResourceCache();
    music.reset();
    first.reset();
    second.reset();
    engine::AudioSystem::Close();
    engine::Resources::SetRoot(previousRoot_);
    engine::PersistentFolder::Reset();
    engine::Preferences::Reset();
    engine::Log::SetEcho(true);
    std::filesystem::remove_all(folder_);
  }

  static std::string Name(PanelType t) {
    return t == PanelType::LoadingPanel ? "LoadingPanel" : t == PanelType::TipPanel ? "TipPanel" : "other";
  }

  // A song of `seconds` encoded by lame (44.1 kHz, as the content pipeline makes them), cached once per process.
  static std::vector<uint8_t> SongBytes(double seconds) {
    const std::string name = "am-song-" + std::to_string(static_cast<int>(seconds * 1000));
    static std::map<std::string, std::vector<uint8_t>> made;
    auto it = made.find(name);
    if (it != made.end()) return it->second;
    std::string path = audiotest::EncodeMp3(name, audiotest::ToneWithClick(44100, seconds, -1), 44100, "-b 64");
    auto bytes = path.empty() ? std::vector<uint8_t>{} : audiotest::ReadBytes(path);
    made[name] = bytes;
    return bytes;
  }
  // Puts a song into the download cache of the persistent folder.
  void CacheSong(int id, double seconds) {
    auto bytes = SongBytes(seconds);
    ASSERT_FALSE(bytes.empty()) << "lame could not encode the test song";
    audiotest::WriteBytes(LocalSongAudioSource::CachedSongPath(id), bytes);
  }
  // A sound effect "Audio/<name>" of `seconds` under the resource root.
  void WriteEffect(const std::string& name, double seconds) {
    audiotest::WriteWav(folder_ / "assets" / "Audio" / (name + ".wav"), audiotest::ToneWithClick(8000, seconds, -1),
                        8000, 2);
  }
  // Frames of 1/60 s on the audio clock and the tweens, as the frame loop drives them.
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      backend_->Update(1.0 / 60.0);
      engine::TweenManager::Main().Update(1.0f / 60.0f);
    }
  }
  // A clip that is not any song file: a second of silence.
  static engine::AudioClipPtr SilentClip(const std::string& name, double seconds = 1.0) {
    return engine::AudioClip::FromSamples(std::vector<int16_t>(static_cast<size_t>(seconds * 1000) * 2), 1000, 2, name);
  }

  float soundVolume = 1.0f;
  int soundState = 1;
  bool runHasBegun = false;
  std::vector<std::string> events;
  std::unique_ptr<RecordingSource> music, first, second;
  engine::LogCapture log;
  std::filesystem::path folder_;

 private:
  engine::AudioBackend* backend_ = nullptr;
  std::string previousRoot_;
};

}  // namespace pawbeat::testing
