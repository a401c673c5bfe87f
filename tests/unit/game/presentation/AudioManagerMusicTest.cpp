// A run's song on the music source: loading from the cache, the run's pitch, pause and resume, the fade-out.
#include "unit/game/presentation/AudioManagerTestSupport.h"

namespace pawbeat::testing {
namespace {

// Takes a run's song from the download cache onto the music source, plays it at the run's pitch
// and reads back position, volume and loaded id. Each test first writes an encoded song with
// CacheSong, then loads, then plays. Time is moved by hand with RunFrames, 1/60 s a frame, so the
// expected positions can be worked out on paper. The settings volume is a fixture field that the
// manager reads through a link.
class AudioManagerMusicTest : public AudioManagerTest {};

TEST_F(AudioManagerMusicTest, CachedSongLoadsOntoTheMusicSourceAtTheSettingsVolume) {
  CacheSong(1001, 2.7);
  soundVolume = 0.4f;
  int loaded = 0;
  bool failed = false;
  AudioManager* audio = AudioManager::Instance();
  audio->LoadAudio(1001, AudioManager::LoadSuccess::FromCallable([&](int id) { loaded = id; }),
                   AudioLoadFail::FromCallable([&] { failed = true; }));

  EXPECT_EQ(loaded, 1001);
  EXPECT_FALSE(failed);
  EXPECT_EQ(audio->lastAudiotionID, 1001);
  ASSERT_TRUE(music->Clip());
  EXPECT_NEAR(music->Clip()->Length(), 2.7, 0.001);
  EXPECT_EQ(audio->ClipLength, 2);  // truncated, never rounded up
  EXPECT_FLOAT_EQ(music->Volume(), 0.4f);
  EXPECT_FALSE(music->IsPlaying());  // loading never starts the song
  EXPECT_EQ(events, std::vector<std::string>{"open LoadingPanel"});
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AudioManagerMusicTest, PlayingTimeFollowsFrameTimeTimesThePitch) {
  CacheSong(1002, 3.7);
  // StopBGMusic at the end of a pass unloads the song, so each pitch starts from a new load and
  // position zero.
  for (float pitch : {1.0f, 1.07f, 1.2f}) {
    AudioManager* audio = AudioManager::Instance();
    audio->LoadAudio(1002, {}, {});
    audio->Play(pitch);
    RunFrames(120);
    // 120 frames are 2 s, so pitch 1.2 gives 2.4 s of song. That is still short of its 3.7 s, so
    // the end cannot cut the measurement off.
    EXPECT_NEAR(audio->PlayingTime(), 2.0f * pitch, 1e-4) << "pitch " << pitch;
    EXPECT_FALSE(music->Loop());
    EXPECT_FLOAT_EQ(music->Pitch(), pitch);
    audio->StopBGMusic();
    // -1 stands for no song loaded.
    EXPECT_EQ(audio->lastAudiotionID, -1);
    EXPECT_FLOAT_EQ(audio->PlayingTime(), 0.0f);
  }
}

TEST_F(AudioManagerMusicTest, PauseKeepsThePositionAndPlayResumesAtTheRunsPitch) {
  CacheSong(1002, 3.7);
  AudioManager* audio = AudioManager::Instance();
  audio->LoadAudio(1002, {}, {});
  audio->Play(1.2f);
  RunFrames(30);
  audio->Pause();
  RunFrames(60);
  // 30 frames at pitch 1.2 give 0.6 s. Had the 60 paused frames counted, the position would be 1.8
  // s.
  EXPECT_NEAR(audio->PlayingTime(), 0.6f, 1e-4);
  audio->Play(1.2f);
  RunFrames(30);
  EXPECT_NEAR(audio->PlayingTime(), 1.2f, 1e-4);
  // Played out: the position rests at the end, the song does not loop.
  RunFrames(150);
  // 150 more frames would add 3 s to the 1.2 s already played, and 4.2 s is past the end of the
  // 3.7 s song.
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_NEAR(audio->PlayingTime(), 3.7f, 0.01);
}

TEST_F(AudioManagerMusicTest, SlowStopFadesOutThenRestoresPitchAndVolume) {
  CacheSong(1002, 3.7);
  soundVolume = 0.8f;
  AudioManager* audio = AudioManager::Instance();
  audio->LoadAudio(1002, {}, {});
  audio->Play(1.14f);
  RunFrames(30);
  audio->SlowStop();
  RunFrames(3);  // 0.05 s: half way down
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_LT(music->Volume(), 0.8f);
  EXPECT_GT(music->Volume(), 0.0f);
  // Seven frames in all are about 0.117 s, just past the end of the fade.
  RunFrames(4);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_FLOAT_EQ(music->Pitch(), 1.0f);
  EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
  EXPECT_EQ(audio->lastAudiotionID, 1002);  // the clip stays loaded
}

TEST_F(AudioManagerMusicTest, ANewSongLoadedDuringAFadeOutIsNotStoppedByIt) {
  CacheSong(1002, 3.7);
  AudioManager* audio = AudioManager::Instance();
  audio->LoadAudio(1002, {}, {});
  audio->Play(1.0f);
  audio->SlowStop();
  // No frame runs between SlowStop and this load, so the fade is still pending when the new song
  // arrives.
  audio->LoadAudio(1002, {}, {});
  audio->Play(1.0f);
  // Half a second is far longer than the fade, so a leftover one would have stopped the song or
  // lowered its volume by now.
  RunFrames(30);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FLOAT_EQ(music->Volume(), 1.0f);
}

TEST_F(AudioManagerMusicTest, NoSourcesInTheSceneMeansSilenceNotACrash) {
  GameCommons::MusicSource = nullptr;
  GameCommons::BGSource = nullptr;
  GameCommons::ShotSource = nullptr;
  CacheSong(1001, 2.7);
  WriteEffect("btn", 0.2);
  int loaded = 0;
  AudioManager* audio = AudioManager::Instance();
  audio->LoadAudio(1001, AudioManager::LoadSuccess::FromCallable([&](int id) { loaded = id; }), {});
  audio->Play(1.0f);
  audio->Pause();
  audio->SlowStop();
  audio->AudioEnd();
  // Asks for the id that was just loaded, so the replay path also meets the null source.
  audio->DownLoadBGMusic(1001, {}, {});
  audio->PlayOneShot("btn");
  RunFrames(10);
  // The load still reports success and the length is still known, although there is no source to
  // hold the clip.
  EXPECT_EQ(loaded, 1001);
  EXPECT_EQ(audio->ClipLength, 2);
  EXPECT_FLOAT_EQ(audio->PlayingTime(), 0.0f);
}

}  // namespace
}  // namespace pawbeat::testing
