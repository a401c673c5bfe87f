// A run's song that cannot be had: the caller hears of it, the run state and the loading screen are put back,
// and the player sees the error as a tip unless they cancelled: the game's own message as it is, a network or
// system text as a sentence that says what to do (the text itself goes to the log).
#include "engine/base/Strings.h"
#include "unit/game/presentation/AudioManagerTestSupport.h"

namespace pawbeat::testing {
namespace {

class AudioManagerLoadFailTest : public AudioManagerTest {
 protected:
  void SetUp() override {
    AudioManagerTest::SetUp();
    // The shipped string tables, whose player messages a tip may show as they are.
    std::filesystem::create_directory_symlink(std::filesystem::path(PAWBEAT_SOURCE_ASSETS) / "Strings",
                                              std::filesystem::path(engine::Resources::Root()) / "Strings");
    engine::Strings::Reset();
    MessageManager::AddListener(MessageNames::OnHandleTip, MessageManager::CallBack<std::string>::FromCallable(
                                                               [this](std::string text) { tips.push_back(text); }));
    MessageManager::AddListener(
        MessageNames::OnHandleDownLoadProgress,
        MessageManager::CallBack<float>::FromCallable([this](float p) { progress.push_back(p); }));
  }
  void LoadWithCounters(int id) {
    AudioManager::Instance()->LoadAudio(id, AudioManager::LoadSuccess::FromCallable([this](int) { ++successes; }),
                                        AudioLoadFail::FromCallable([this] {
                                          ++failures;
                                          events.push_back("fail");
                                        }));
  }
  std::vector<std::string> tips;
  std::vector<float> progress;
  int successes = 0;
  int failures = 0;
};

TEST_F(AudioManagerLoadFailTest, FailureStepRunsInOrderAndTipsOnlyWithAText) {
  struct Case {
    std::string error;
    std::vector<std::string> events;
    std::string tip;
  };
  const std::string retry = "Could not load the song. Check your connection and try again.";
  const std::string unreadable = "The song could not be read. Please try again.";
  const std::vector<Case> cases = {
      {"HTTP 404", {"fail", "reset", "close LoadingPanel", "open TipPanel"}, retry},
      {"Could not resolve host: songs.example", {"fail", "reset", "close LoadingPanel", "open TipPanel"}, retry},
      {unreadable, {"fail", "reset", "close LoadingPanel", "open TipPanel"}, unreadable},
      {"", {"fail", "reset", "close LoadingPanel"}, ""},  // the player cancelled: no tip
  };
  for (const Case& c : cases) {
    ScriptedSongSource source;
    SongAudioSource::Install(&source);
    events.clear();
    tips.clear();
    LoadWithCounters(1005);
    ASSERT_EQ(source.requests.size(), 1u);
    EXPECT_TRUE(source.requests[0].showTip);
    source.requests[0].fail(c.error);
    EXPECT_EQ(events, c.events) << "error '" << c.error << "'";
    EXPECT_EQ(tips, c.tip.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.tip});
    SongAudioSource::Install(nullptr);
  }
  EXPECT_EQ(failures, 4);
  EXPECT_EQ(successes, 0);
}

TEST_F(AudioManagerLoadFailTest, DownloadProgressIsBroadcastForTheLoadingScreen) {
  ScriptedSongSource source;
  SongAudioSource::Install(&source);
  LoadWithCounters(1005);
  ASSERT_EQ(source.requests.size(), 1u);
  for (float p : {0.0f, 0.5f, 1.0f}) source.requests[0].progress(p);
  EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.5f, 1.0f}));
  source.requests[0].success(1005, SilentClip("song 1005", 95.7));
  EXPECT_EQ(successes, 1);
  // The length is cut down to whole seconds: 95.7 becomes 95.
  EXPECT_EQ(AudioManager::Instance()->ClipLength, 95);
  EXPECT_EQ(AudioManager::Instance()->lastAudiotionID, 1005);
}

TEST_F(AudioManagerLoadFailTest, SongNeitherPackagedNorCachedFailsWithAReadableTip) {
  // Without the download manager, an unpackaged song cannot be had.
  LoadWithCounters(4242);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(tips, std::vector<std::string>{LocalSongAudioSource::kNotLocalText});
  EXPECT_EQ(events,
            (std::vector<std::string>{"open LoadingPanel", "fail", "reset", "close LoadingPanel", "open TipPanel"}));
  EXPECT_TRUE(log.Contains("song 4242 is neither packaged nor cached"));
  EXPECT_FALSE(music->Clip());
}

TEST_F(AudioManagerLoadFailTest, DamagedCacheFileIsRemovedAndReported) {
  const std::string cached = LocalSongAudioSource::CachedSongPath(1003);
  // An interrupted download: the head of a real MP3, or bytes that are no MP3 at all.
  for (bool truncated : {true, false}) {
    // Written afresh in each round, because the load before has removed the file.
    auto bytes = SongBytes(2.7);
    ASSERT_FALSE(bytes.empty());
    if (truncated) {
      bytes.resize(bytes.size() / 3);
    } else {
      // An MP3 frame starts with an 0xFF byte, so a run of 0x5a contains no frame at all.
      bytes.assign(4000, 0x5a);
    }
    audiotest::WriteBytes(cached, bytes);
    tips.clear();
    LoadWithCounters(1003);
    EXPECT_EQ(tips, std::vector<std::string>{LocalSongAudioSource::kDamagedText}) << truncated;
    EXPECT_FALSE(std::filesystem::exists(cached)) << truncated;
  }
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(failures, 2);
}

TEST_F(AudioManagerLoadFailTest, DeliveredClipThatDoesNotDecodeIsAFailedLoad) {
  ScriptedSongSource source;
  SongAudioSource::Install(&source);
  LoadWithCounters(1005);
  // The source reports success, yet 3000 bytes of 0x11 hold no MP3 frame. The manager must find
  // that out itself and turn the delivery into a failure.
  source.requests[0].success(1005, engine::AudioClip::FromMp3Bytes(std::vector<uint8_t>(3000, 0x11), "1005.mp3"));
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(tips, std::vector<std::string>{kSongUnreadableText});
  // The id stays at -1, so a song that could not be decoded is not remembered as the one loaded
  // last.
  EXPECT_EQ(AudioManager::Instance()->lastAudiotionID, -1);
}

TEST_F(AudioManagerLoadFailTest, PackagedSongIsReadFromThePackagedFolder) {
  // The stream is a temporary, so the file is closed and complete at the end of this statement,
  // before the load reads the song table.
  std::ofstream(folder_ / "assets" / "CSV" / "song_list.csv")
      << "id,name,icon,sceneId,speed,isDownload,label,difficult\n1001,Morning Whiskers,song_1001,1,9,0,new,\n";
  std::filesystem::create_directories(folder_ / "assets" / "mp3");
  audiotest::WriteBytes((folder_ / "assets" / "mp3" / "1001.mp3").string(), SongBytes(2.7));
  LoadWithCounters(1001);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(failures, 0);
  // The 2.7 s of audio count as 2 whole seconds, which shows that the packaged file was really
  // decoded.
  EXPECT_EQ(AudioManager::Instance()->ClipLength, 2);
  EXPECT_TRUE(tips.empty());
}

}  // namespace
}  // namespace pawbeat::testing
