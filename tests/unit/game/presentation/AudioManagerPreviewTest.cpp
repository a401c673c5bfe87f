// Song previews of the song list: looping on the music source, replayed without a request when already loaded,
// discarded when a run began meanwhile; the caller's completion hears an empty text on success.
#include "unit/game/presentation/AudioManagerTestSupport.h"

namespace pawbeat::testing {
namespace {

// Plays both sides of a song preview: Preview asks the manager for a song, and the scripted source
// keeps the request until the test answers it through the stored success, fail or progress
// callback. That lets a test choose what happens between request and answer, such as a run's song
// arriving first. What the caller hears is collected in progress and completions, while the music
// source shows which clip won. Clips are one second of silence, and time moves with RunFrames.
class AudioManagerPreviewTest : public AudioManagerTest {
 protected:
  void SetUp() override {
    // The base set-up resets the game, so the scripted source goes in afterwards, on the clean
    // state.
    AudioManagerTest::SetUp();
    SongAudioSource::Install(&source);
  }
  void Preview(int id) {
    AudioManager::Instance()->DownLoadBGMusic(
        id, AudioManager::ProgressBack::FromCallable([this](float p) { progress.push_back(p); }),
        AudioManager::TextBack::FromCallable([this](std::string text) { completions.push_back(text); }));
  }
  // Installed by address. As a member it is still alive while TearDown resets the game.
  ScriptedSongSource source;
  std::vector<float> progress;
  std::vector<std::string> completions;
};

TEST_F(AudioManagerPreviewTest, PreviewLoopsAndReportsAnEmptyTextAndReleasesTheOldClipLater) {
  AudioManager* audio = AudioManager::Instance();
  auto runSong = SilentClip("run song");
  // Hands the clip straight to the manager's success handler, which loads a run's song without
  // leaving a request in the source.
  audio->OnHandleLoadSucess(1001, runSong);
  Preview(1002);
  ASSERT_EQ(source.requests.size(), 1u);
  EXPECT_EQ(source.requests[0].songID, 1002);
  EXPECT_FALSE(source.requests[0].showTip);  // no loading screen for a preview
  source.requests[0].progress(0.25f);
  EXPECT_EQ(progress, std::vector<float>{0.25f});  // the caller's own progress, not the loading screen's message

  auto preview = SilentClip("preview");
  source.requests[0].success(1002, preview);
  EXPECT_EQ(completions, std::vector<std::string>{""});
  EXPECT_EQ(audio->lastAudiotionID, 1002);
  EXPECT_EQ(music->Clip(), preview);
  EXPECT_TRUE(music->Loop());
  EXPECT_TRUE(music->IsPlaying());
  // The replaced clip is not released in the same step as the swap but about 0.1 s later, which
  // the next frames show.
  EXPECT_TRUE(runSong->Ok());
  RunFrames(7);  // past 0.1 s
  EXPECT_FALSE(runSong->Ok());
  RunFrames(120);  // two seconds of a one-second clip: it wrapped
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(preview->Ok());
}

TEST_F(AudioManagerPreviewTest, SameSongAgainReplaysWithoutARequest) {
  AudioManager* audio = AudioManager::Instance();
  Preview(1002);
  auto preview = SilentClip("preview");
  source.requests[0].success(1002, preview);
  // 20 frames move the preview a third of a second in, so the position of zero below proves a
  // restart and not a clip that never moved.
  RunFrames(20);
  Preview(1002);
  EXPECT_EQ(source.requests.size(), 1u);
  EXPECT_EQ(completions, (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_NEAR(audio->PlayingTime(), 0.0f, 1e-6);  // from the start
}

TEST_F(AudioManagerPreviewTest, RunSongThatEndedReplaysAsALoopingPreview) {
  AudioManager* audio = AudioManager::Instance();
  audio->OnHandleLoadSucess(1001, SilentClip("run song"));
  audio->Play(1.2f);
  audio->SlowStop();
  // Ten frames are about 0.17 s, enough for the fade-out to finish. The song has stopped but stays
  // loaded, so its preview needs no request.
  RunFrames(10);
  Preview(1001);
  EXPECT_TRUE(source.requests.empty());
  EXPECT_TRUE(music->Loop());
  EXPECT_TRUE(music->IsPlaying());
  // The preview plays at normal speed, not at the 1.2 of the run before it.
  EXPECT_FLOAT_EQ(music->Pitch(), 1.0f);
}

TEST_F(AudioManagerPreviewTest, PreviewThatCompletesAfterARunBeganIsDiscarded) {
  AudioManager* audio = AudioManager::Instance();
  Preview(1002);
  auto runSong = SilentClip("run song");
  // The run's song takes the music source while the preview's request is still open.
  audio->OnHandleLoadSucess(1001, runSong);
  audio->Play(1.0f);
  runHasBegun = true;
  auto late = SilentClip("late preview");
  source.requests[0].success(1002, late);
  // A discarded preview is silent towards its caller too: it gets no completion, not even the
  // empty text.
  EXPECT_TRUE(completions.empty());
  EXPECT_EQ(music->Clip(), runSong);
  EXPECT_EQ(audio->lastAudiotionID, 1001);
  EXPECT_FALSE(music->Loop());
  // The unused clip is released after the same short delay, and the run's song must survive that.
  RunFrames(7);
  EXPECT_FALSE(late->Ok());
  EXPECT_TRUE(runSong->Ok());
  EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioManagerPreviewTest, PreviewThatCompletesAfterARunsSongWasLoadedIsDiscarded) {
  // The run's song is on the music source, the player has not touched start yet.
  AudioManager* audio = AudioManager::Instance();
  Preview(1002);
  audio->LoadAudio(1001, {}, {});
  // Requests are kept in order of asking: 0 is the preview, 1 the run's song. They are answered
  // the other way round below.
  ASSERT_EQ(source.requests.size(), 2u);
  auto runSong = SilentClip("run song");
  source.requests[1].success(1001, runSong);
  // runHasBegun is still false here, so the preview has to be dropped because another song was
  // loaded since, not because a run is on.
  source.requests[0].success(1002, SilentClip("late preview"));
  EXPECT_EQ(music->Clip(), runSong);
  EXPECT_EQ(audio->lastAudiotionID, 1001);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_TRUE(completions.empty());
}

TEST_F(AudioManagerPreviewTest, FailureTextReachesTheCallerWithoutATip) {
  MessageManager::AddListener(MessageNames::OnHandleTip, MessageManager::CallBack<std::string>::FromCallable(
                                                             [this](std::string) { events.push_back("tip"); }));
  // The empty error checks that the failure text is passed on unchanged and not replaced by a
  // default message.
  for (const std::string error : {"timed out", ""}) {
    completions.clear();
    Preview(1003);
    // Each pass adds a request, so the newest one is at the back.
    source.requests.back().fail(error);
    EXPECT_EQ(completions, std::vector<std::string>{error});
  }
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(AudioManager::Instance()->lastAudiotionID, -1);
}

TEST_F(AudioManagerPreviewTest, StartingAPreviewStopsTheMusicAndRaisesTheVolumeToTheSetting) {
  soundVolume = 0.6f;
  AudioManager* audio = AudioManager::Instance();
  audio->OnHandleLoadSucess(1001, SilentClip("run song"));
  // Starting from silence makes the rise to the setting visible.
  music->SetVolume(0.0f);
  audio->Play(1.0f);
  Preview(1002);
  // The old song stops as soon as the preview is asked for. The source never answers in this test,
  // so the volume rise does not wait for the download either.
  EXPECT_FALSE(music->IsPlaying());
  // After 15 frames, 0.25 s, the rise is still under way. After 35 frames, about 0.58 s, it must
  // have reached 0.6.
  RunFrames(15);
  EXPECT_GT(music->Volume(), 0.0f);
  EXPECT_LT(music->Volume(), 0.6f);
  RunFrames(20);
  EXPECT_FLOAT_EQ(music->Volume(), 0.6f);
}

}  // namespace
}  // namespace pawbeat::testing
