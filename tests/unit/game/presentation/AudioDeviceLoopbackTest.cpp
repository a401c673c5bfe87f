// The sound settings and the audio offset on OpenAL's loopback device, where audio is mixed only when the test
// renders it: the volumes of the settings reach what the device plays, sound off silences music and effects, the
// tap-along calibration finds a player's lag from the clock the run follows, and an unplugged device hands the
// song over to the default one where it was.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioSourceComponent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
#include "game/core/AppConstant.h"
#include "game/core/GameCommons.h"
#include "game/core/GameReset.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/OffsetCalibration.h"
#include "game/progress/PlayerSettings.h"
#include "game/progress/UserDataCtrl.h"
#include "support/TestTempFolder.h"
#include "unit/engine/audio/AudioTestFiles.h"

namespace pawbeat::testing {
namespace {

constexpr int kRate = 44100;
constexpr float kClick = 30000.0f / 32768.0f;

class AudioDeviceLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameReset::ResetAll();
    engine::Log::SetEcho(false);
    folder_ = pawbeat::testsupport::ThisTestsTempFolder("loopback");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "data");
    std::filesystem::create_directories(folder_ / "assets" / "Audio");
    engine::PersistentFolder::Override((folder_ / "data").string());
    engine::Preferences::Reset();
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot((folder_ / "assets").string());
    AppConstant::Configure(720, 1560, (folder_ / "assets").string(), (folder_ / "data").string(),
                           (folder_ / "assets").string());
    // An effect: a quiet tone with one full-scale click.
    audiotest::WriteWav(folder_ / "assets" / "Audio" / "click.wav", audiotest::ToneWithClick(kRate, 0.2, 200), kRate,
                        2);
    engine::AudioClip::ClearResourceCache();

    auto backend = engine::OpenAlBackend::OpenLoopback(kRate, {false});
    ASSERT_NE(backend, nullptr);
    loopback_ = backend.get();
    loopback_->SetClock([this] { return static_cast<double>(rendered_) / kRate; });
    engine::AudioSystem::Adopt(std::move(backend));
    // The scene's three sources, as components so the output can be swapped under them.
    holder_ = engine::GameObject::Create("Sources");
    GameCommons::MusicSource = holder_->AddComponent<engine::AudioSourceComponent>();
    GameCommons::BGSource = holder_->AddComponent<engine::AudioSourceComponent>();
    GameCommons::ShotSource = holder_->AddComponent<engine::AudioSourceComponent>();
  }
  void TearDown() override {
    GameReset::ResetAll();
    engine::Scene::ResetActive();
    engine::AudioSystem::Close();
    engine::AudioClip::ClearResourceCache();
    engine::Resources::SetRoot(previousRoot_);
    engine::Preferences::Reset();
    engine::PersistentFolder::Reset();
    engine::Log::SetEcho(true);
    std::filesystem::remove_all(folder_);
  }

  // Renders `seconds` in 1 ms steps, updating the sources after each; returns the loudest left sample.
  float Render(double seconds, const std::function<void(double)>& eachStep = nullptr) {
    float peak = 0.0f;
    const int64_t end = rendered_ + static_cast<int64_t>(seconds * kRate);
    std::vector<float> out;
    while (rendered_ < end) {
      out.clear();
      const int chunk = static_cast<int>(std::min<int64_t>(kRate / 1000, end - rendered_));
      loopback_->RenderFrames(chunk, &out);
      for (size_t i = 0; i < out.size(); i += 2) {
        if (std::fabs(out[i]) > peak) {
          peak = std::fabs(out[i]);
          peakAt_ = rendered_ + static_cast<int64_t>(i / 2);
        }
      }
      rendered_ += chunk;
      engine::AudioSystem::Update(static_cast<double>(chunk) / kRate);
      if (eachStep) eachStep(static_cast<double>(rendered_) / kRate);
    }
    return peak;
  }
  static engine::AudioClipPtr MusicClip() {
    return engine::AudioClip::FromSamples(audiotest::ToneWithClick(kRate, 2.0, kRate / 2), kRate, 2, "music");
  }

  std::filesystem::path folder_;
  std::string previousRoot_;
  engine::OpenAlBackend* loopback_ = nullptr;
  engine::GameObject* holder_ = nullptr;
  int64_t rendered_ = 0;
  int64_t peakAt_ = 0;
};

TEST_F(AudioDeviceLoopbackTest, TheVolumesReachTheDeviceAndSoundOffSilencesMusicAndEffects) {
  AudioManager* audio = AudioManager::Instance();
  UserDataCtrl* user = UserDataCtrl::Instance();
  const struct {
    int sound;
    float music, effects;
  } cases[] = {{1, 1.0f, 1.0f}, {1, 0.4f, 0.7f}, {1, 0.0f, 0.25f}, {0, 0.8f, 0.9f}};
  for (const auto& c : cases) {
    user->UpdateSoundState(c.sound);
    user->UpdateSoundVolume(c.music);
    PlayerSettings::SetEffectsVolume(c.effects);
    audio->ApplyVolumes();
    const float on = c.sound == 1 ? 1.0f : 0.0f;

    audio->PlayOneShot("click");
    EXPECT_NEAR(Render(0.15), on * c.effects * kClick, 2e-3f) << c.music << " " << c.effects;
    Render(0.1);

    GameCommons::MusicSource->SetClip(MusicClip());
    audio->Play(1.0f);
    EXPECT_NEAR(Render(1.0), on * c.music * kClick, 2e-3f) << c.music << " " << c.effects;
    // A slider moved while the song plays changes it at once.
    user->UpdateSoundVolume(c.music / 2);
    audio->ApplyVolumes();
    GameCommons::MusicSource->SetTime(0.0);
    EXPECT_NEAR(Render(1.0), on * c.music / 2 * kClick, 2e-3f);
    audio->StopBGMusic();
  }
}

TEST_F(AudioDeviceLoopbackTest, CalibrationSuggestsTheLagOfTapsHeldAgainstTheHeardClicks) {
  AudioManager* audio = AudioManager::Instance();
  for (double lagMs : {0.0, 40.0, -25.0, 180.0}) {
    OffsetCalibration calibration;
    audio->PlayCalibrationClicks(OffsetCalibration::ClickTrack());
    // Where the first click is heard (its loudest sample leaves the device), found in the rendered audio; the
    // others follow at the clip's own spacing. The player taps each counted click `lagMs` after hearing it.
    int64_t firstHeard = -1;
    int next = OffsetCalibration::kLeadIn;
    Render(OffsetCalibration::EndTime() + 0.5, [&](double now) {
      if (firstHeard < 0 && now > OffsetCalibration::ClickTime(0) * 0.5 && peakAt_ > 0 &&
          now * kRate > peakAt_ + kRate / 100) {
        firstHeard = peakAt_;
      }
      if (firstHeard < 0 || next >= OffsetCalibration::kLeadIn + OffsetCalibration::kBeats) return;
      const double heard = static_cast<double>(firstHeard) / kRate + OffsetCalibration::ClickTime(next) -
                           OffsetCalibration::ClickTime(0);
      if (now >= heard + lagMs / 1000.0) {
        EXPECT_TRUE(calibration.Tap(audio->MusicClipTime())) << lagMs << " click " << next;
        ++next;
      }
    });
    ASSERT_TRUE(calibration.Done()) << lagMs;
    const OffsetCalibration::Summary result = calibration.Result();
    EXPECT_EQ(result.taps, OffsetCalibration::kBeats);
    EXPECT_NEAR(result.suggestedMs, lagMs, 2.0) << "median " << result.medianMs;
    EXPECT_LT(result.spreadMs, 2.0);
    audio->StopBGMusic();
    peakAt_ = 0;
  }
}

TEST_F(AudioDeviceLoopbackTest, AnUnpluggedDeviceHandsTheSongToTheDefaultWhereItWas) {
  AudioManager* audio = AudioManager::Instance();
  GameCommons::MusicSource->SetClip(MusicClip());
  audio->Play(1.0f);
  Render(0.8);
  const double before = audio->MusicClipTime();
  ASSERT_GT(before, 0.5);
  loopback_->MarkDisconnected();
  engine::AudioSystem::Update(0.0);
  EXPECT_NE(engine::AudioSystem::Backend().Name(), "loopback");
  // The song goes on from where it was, on whatever the default output is here.
  EXPECT_TRUE(audio->MusicPlaying());
  EXPECT_NEAR(audio->MusicClipTime(), before, 0.05);
  EXPECT_EQ(GameCommons::MusicSource->Clip()->Name(), "music");
}

}  // namespace
}  // namespace pawbeat::testing
