// Sound effects by name: the first effects source, the second while the first is busy, the settings switch as
// the volume scale, and a missing clip reported by name.
#include "game/progress/UserDataCtrl.h"
#include "unit/game/presentation/AudioManagerTestSupport.h"

namespace pawbeat::testing {
namespace {

class AudioManagerShotTest : public AudioManagerTest {};

TEST_F(AudioManagerShotTest, SecondEffectGoesToTheOtherSourceWhileTheFirstIsBusy) {
  WriteEffect("btn", 0.3);
  WriteEffect("playerclick", 0.3);
  AudioManager* audio = AudioManager::Instance();
  audio->PlayOneShot("btn");
  EXPECT_EQ(first->shotScales.size(), 1u);
  EXPECT_TRUE(first->IsPlaying());
  ASSERT_TRUE(first->Clip());
  EXPECT_EQ(first->Clip()->Name().find("btn") != std::string::npos, true);

  audio->PlayOneShot("playerclick");
  EXPECT_EQ(first->shotScales.size(), 1u);
  EXPECT_EQ(second->shotScales.size(), 1u);

  // Both busy: the second source layers another one-shot over its own.
  audio->PlayOneShot("btn");
  EXPECT_EQ(second->shotScales.size(), 2u);

  RunFrames(20);  // every effect has ended
  audio->PlayOneShot("btn");
  EXPECT_EQ(first->shotScales.size(), 2u);
  EXPECT_TRUE(music->shotScales.empty());
  EXPECT_TRUE(log.Errors().empty());
}

// Sound off is silence: the effects and the song, whose clock runs on for the run.
TEST_F(AudioManagerShotTest, SoundSwitchOffSilencesEffectsAndTheSong) {
  WriteEffect("coin", 0.2);
  CacheSong(1001, 2.7);
  soundVolume = 0.7f;
  AudioManager* audio = AudioManager::Instance();
  audio->LoadAudio(1001, {}, {});
  audio->Play(1.0f);
  for (int state : {1, 0}) {
    soundState = state;
    audio->ApplyVolumes();
    EXPECT_FLOAT_EQ(music->Volume(), state == 1 ? 0.7f : 0.0f);
    audio->PlayOneShot("coin");
    RunFrames(20);
  }
  EXPECT_EQ(first->shotScales, (std::vector<float>{1.0f, 0.0f}));
  EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioManagerShotTest, WithoutOverridesTheProgressRecordsSwitchDecides) {
  AudioManagerLinks::SoundVolume = nullptr;
  AudioManagerLinks::SoundState = nullptr;
  WriteEffect("btn", 0.2);
  AudioManager* audio = AudioManager::Instance();
  audio->PlayOneShot("btn");
  UserDataCtrl::Instance()->UpdateSoundState(0);
  RunFrames(20);
  audio->PlayOneShot("btn");
  EXPECT_EQ(first->shotScales, (std::vector<float>{1.0f, 0.0f}));
  audio->LoadAudio(1, {}, {});
  EXPECT_FLOAT_EQ(music->Volume(), 0.0f);
  UserDataCtrl::Instance()->UpdateSoundState(1);
  audio->ApplyVolumes();
  EXPECT_FLOAT_EQ(music->Volume(), UserDataCtrl::Instance()->SoundVolume());
}

// The names the game plays must exist among the effects the build ships.
TEST_F(AudioManagerShotTest, EveryEffectTheGameNamesIsShipped) {
  const std::filesystem::path shipped = SONG_COMPOSER_ASSETS_DIR;
  if (!std::filesystem::exists(shipped / "Audio")) GTEST_SKIP() << "no packaged effects in " << shipped;
  engine::Resources::SetRoot(shipped.string());
  AudioManager* audio = AudioManager::Instance();
  const std::vector<std::string> names = {"btn",  "playerclick", "player1", "coin",   "diamond",
                                          "star", "star_1",      "star_2",  "star_3", "success"};
  for (const std::string& name : names) {
    audio->PlayOneShot(name);
    RunFrames(120);  // let it end so the next one starts on the first source again
  }
  EXPECT_TRUE(log.Errors().empty()) << (log.Errors().empty() ? "" : log.Errors().front());
  EXPECT_EQ(first->shotScales.size(), names.size());
}

TEST_F(AudioManagerShotTest, MissingClipLogsItsNameAndPlaysNothing) {
  AudioManager* audio = AudioManager::Instance();
  audio->PlayOneShot("star_Star2");
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"the shotName is not exist:star_Star2"});
  EXPECT_TRUE(first->shotScales.empty());
  EXPECT_TRUE(second->shotScales.empty());
  EXPECT_FALSE(first->IsPlaying());

  // A damaged effect file: the decoder's own line, nothing played, and the sources keep their clips.
  log.Clear();
  std::ofstream(folder_ / "assets" / "Audio" / "coin.wav") << "not a wave file";
  audio->PlayOneShot("coin");
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(first->shotScales.empty());
  EXPECT_FALSE(first->Clip());
}

}  // namespace
}  // namespace pawbeat::testing
