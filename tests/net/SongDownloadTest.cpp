// The game's download manager against a local pawbeat-cdn: signed song addresses from the server's clock, the
// cache, cancels, refusals, time-outs and what reaches the requester in each case.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CdnFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Settings.h"
#include "game/core/AppConstant.h"
#include "game/core/GameCommons.h"
#include "game/core/GameLoop.h"
#include "game/core/GameReset.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/net/WebRequestManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/LocalSongAudioSource.h"
#include "unit/engine/audio/AudioTestFiles.h"

namespace fs = std::filesystem;
using pawbeat::DownDataType;
using pawbeat::DownObject;
using pawbeat::LocalSongAudioSource;
using pawbeat::SongAudioSource;
using pawbeat::WebRequestManager;

namespace nettest {
namespace {

// Runs the game's download manager through the real game loop, from a song id to a decoded clip or
// an error text. The base fixture builds a small game in the temp folder: a song list with this
// one packaged song and two remote ones, a data folder for the cache, and settings that point at
// the local server. Tests then start a download, run frames until it answers, and compare the
// recorded Outcome with the cache folder. Derived fixtures change the server's clock or chunk
// delay. The two address tests at the start need no server and check the time handling alone.
constexpr int kPackagedSong = 1001;

// What one song request ended with.
struct Outcome {
  int successes = 0;
  // A list and not one text, so an answer given twice shows up in a comparison.
  std::vector<std::string> failures;
  engine::AudioClipPtr clip;
  std::vector<float> progress;
  // True on the first answer of either kind; progress does not count.
  bool Ended() const { return successes + static_cast<int>(failures.size()) > 0; }
};

// The order in SetUp matters: the game is reset before anything is built, the server has to run
// before Base() can give its address, and the manager is fetched last, when folders, settings and
// the music source are in place. TearDown goes the other way.
class GameDownloadTest : public CdnFixture {
 protected:
  void SetUp() override {
    pawbeat::GameReset::ResetAll();
    CdnFixture::SetUp();
    fs::create_directories(folder_ / "assets" / "CSV");
    fs::create_directories(folder_ / "assets" / "mp3");
    // The isDownload column is 0 for song 1001 and 1 for songs 7 and 8, so the first comes from
    // the assets folder and the others from the server.
    std::ofstream(folder_ / "assets" / "CSV" / "song_list.csv")
        << "id,name,icon,sceneId,speed,isDownload,label,difficult\n"
        << kPackagedSong << ",Packaged,song_1001,1,9,0,new,\n"
        << "7,Remote,song_7,1,9,1,new,\n8,Remote Two,song_8,1,9,1,new,\n";
    audiotest::WriteBytes((folder_ / "assets" / "mp3" / "1001.mp3").string(), SongMp3());
    // Kept because the resource root is shared by the whole process; TearDown puts it back.
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot((folder_ / "assets").string());
    // The cache therefore lies in data/mp3 under the temp folder, which is where CacheFiles looks.
    engine::PersistentFolder::Override((folder_ / "data").string());
    pawbeat::AppConstant::Configure(720, 1560, (folder_ / "assets").string(), (folder_ / "data").string(),
                                    (folder_ / "assets").string());
    // Songs and remote files come from the same server but are signed with different keys.
    engine::Settings::Set("download.songBase", Base());
    engine::Settings::Set("download.songKey", kSongKey);
    engine::Settings::Set("download.fileBase", Base());
    engine::Settings::Set("download.fileKey", kFileKey);

    music_ = engine::AudioSystem::Open(engine::AudioOutput::Virtual).CreateSource();
    // Hands over a plain pointer; music_ keeps the ownership and has to outlive its use by the
    // game.
    pawbeat::GameCommons::MusicSource = music_.get();
    manager = WebRequestManager::Instance();
  }

  void TearDown() override {
    // The game is reset while the music source still exists, and the source goes before the audio
    // system that made it is closed.
    pawbeat::GameReset::ResetAll();
    music_.reset();
    engine::AudioSystem::Close();
    engine::Resources::SetRoot(previousRoot_);
    engine::PersistentFolder::Reset();
    CdnFixture::TearDown();
  }

  // A 6 s song encoded by lame, once per process.
  static const std::vector<uint8_t>& SongMp3() {
    // Encoding is slow, so a static keeps the result. At 128 kbit/s, 6 s are about 96,000 bytes,
    // which is two chunks of 64 KiB. If encoding fails the list is empty, and ServeSong reports
    // that.
    static const std::vector<uint8_t> bytes = [] {
      std::string path = audiotest::EncodeMp3("net-song", audiotest::ToneWithClick(44100, 6.0, -1), 44100, "-b 128");
      return path.empty() ? std::vector<uint8_t>{} : audiotest::ReadBytes(path);
    }();
    return bytes;
  }
  // Puts a playable MP3 on the server. AddSong is for the tests that care about the size or the
  // transfer and not about a clip.
  void ServeSong(int id) {
    ASSERT_FALSE(SongMp3().empty()) << "lame could not encode the test song";
    audiotest::WriteBytes((folder_ / "songs" / (std::to_string(id) + ".mp3")).string(), SongMp3());
  }

  // Frames of the game loop at real time until `done` or `limitMs`.
  bool RunUntil(const std::function<bool()>& done, int limitMs = 5000) {
    auto last = std::chrono::steady_clock::now();
    auto deadline = last + std::chrono::milliseconds(limitMs);
    // The condition is checked before the deadline, so one that came true in the last frame still
    // counts, and one that is already true runs no frame at all.
    while (!done()) {
      auto now = std::chrono::steady_clock::now();
      if (now > deadline) return false;
      // Each step gets the time that really passed, so the game's own waits and the network's
      // time-outs run at the same pace.
      pawbeat::GameLoop::Step(std::chrono::duration<double>(now - last).count());
      last = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  void Download(int id, Outcome& outcome, bool showTip = false) {
    // The callbacks hold the outcome by reference, so it must stay alive until the request has
    // answered or been dropped.
    manager->DownLoadSongByID(
        id, SongAudioSource::ProgressBack::FromCallable([&outcome](float p) { outcome.progress.push_back(p); }),
        SongAudioSource::SuccessBack::FromCallable([&outcome](int, engine::AudioClipPtr clip) {
          ++outcome.successes;
          outcome.clip = std::move(clip);
        }),
        SongAudioSource::FailBack::FromCallable([&outcome](std::string e) { outcome.failures.push_back(e); }), showTip);
  }
  Outcome DownloadToEnd(int id, int limitMs = 5000) {
    Outcome outcome;
    Download(id, outcome);
    // Failing to end is reported here with the song's id, and the outcome so far is still returned
    // for the checks that follow.
    EXPECT_TRUE(RunUntil([&] { return outcome.Ended(); }, limitMs)) << "song " << id << " never ended";
    return outcome;
  }

  std::string Cached(int id) const { return LocalSongAudioSource::CachedSongPath(id); }
  // Every file of the cache folder, temporary ones included.
  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> names;
    // With the error code a missing folder simply gives an empty list; without it the iterator
    // would throw in tests where nothing was ever cached.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_ / "data" / "mp3", ec)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  WebRequestManager* manager = nullptr;

 private:
  std::unique_ptr<engine::AudioSource> music_;
  std::string previousRoot_;
};

TEST(SongAddressTest, ServerTimeBecomesTheUtc8MinuteStamp) {
  // The time comes as text from the server's answer, so input that is not a plain number is
  // covered too: nothing at all, a letter among the digits, a minus sign. Each gives no stamp
  // instead of a wrong one.
  struct Case {
    std::string t;
    std::optional<std::string> stamp;
  } cases[] = {
      {"1797503400000", "202612171830"},  // 2026-12-17 10:30 UTC
      {"1797503459999", "202612171830"},  // seconds are dropped
      {"1797523200000", "202612180000"},  // 16:00 UTC is midnight in UTC+8
      {"1709136000000", "202402290000"},  // a leap day
      {"0", "197001010800"},
      {"", std::nullopt},
      {"17975034e0000", std::nullopt},
      {"-1797503400000", std::nullopt},
      {"999999999999999", std::nullopt},  // past the year 5138: not a time the server sends
  };
  for (const Case& c : cases) EXPECT_EQ(WebRequestManager::TimeStamp(c.t), c.stamp) << "t = '" << c.t << "'";
}

TEST(SongAddressTest, ServerTimeAnswerNeedsANumericDataT) {
  engine::Log::SetEcho(false);
  // The last two bodies carry a valid data.t, so something else must refuse them. The first is
  // over 64 KB because of its padding. The second has 20,000 brackets, which is below that limit,
  // but is nested 10,000 levels deep.
  struct Case {
    std::string body;
    std::optional<std::string> t;
    std::string logged;
  } cases[] = {
      {R"({"api":"mtop.common.getTimestamp","v":"*","ret":["SUCCESS::ok"],"data":{"t":"1797503400000"}})",
       "1797503400000", ""},
      {R"({"api":"a","v":"*","ret":[],"data":{}})", std::nullopt, "downloads: the server time answer has no data.t"},
      {R"({"api":"a","v":"*","ret":[]})", std::nullopt, "downloads: the server time answer has no data.t"},
      {R"({"data":{"t":"soon"}})", std::nullopt,
       "downloads: the server time data.t is not a number of milliseconds: \"soon\""},
      {R"({"data":{"t":1.5}})", std::nullopt, "downloads: the server time data.t is not a number of milliseconds: 1.5"},
      {R"(<html>busy</html>)", std::nullopt, "downloads: the server time answer is not a JSON object"},
      {R"({"data":{"t":"1797503400000"}, "pad": ")" + std::string(64 * 1024, ' ') + "\"}", std::nullopt,
       "downloads: the server time answer is larger than 64 KB"},
      {R"({"data":{"t":"1797503400000"}, "pad": )" + std::string(10000, '[') + std::string(10000, ']') + "}",
       std::nullopt, "downloads: the server time answer is not a JSON object"},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    // Two of the bodies run to thousands of characters, so a failure message shows the first 80.
    const std::string shown = c.body.substr(0, 80);
    EXPECT_EQ(WebRequestManager::ParseServerTime(c.body), c.t) << shown;
    // A good answer logs nothing and a bad one logs exactly one line.
    EXPECT_EQ(log.Errors().size(), c.logged.empty() ? 0u : 1u) << shown;
    if (!c.logged.empty()) {
      EXPECT_TRUE(log.Contains(c.logged)) << shown;
    }
  }
}

// The server's clock says 2026-12-17 10:30 UTC, days away from the machine's: the address follows the server.
class ExampleClockTest : public GameDownloadTest {
 protected:
  void Configure(pawbeat::cdn::CdnOptions& options) override {
    // The address from the signed-address test can be repeated here because the minute is always
    // 18:30 in UTC+8.
    options.nowMs = [] { return std::int64_t{1797503400000}; };
  }
};

TEST_F(ExampleClockTest, AddressIsSignedWithTheServerMinute) {
  // Python: hashlib.md5(b"abcdefghijklmnopqrstuvwxyzabcdef202612171830/vorlip/mp3/12.mp3").hexdigest()
  EXPECT_EQ(WebRequestManager::SignedAddress(Base(), kSongKey, "202612171830", "/vorlip/mp3/12.mp3"),
            Base() + "202612171830/85ca5b286ce990d008c7f6e74d41fc8c/vorlip/mp3/12.mp3");
  ServeSong(12);
  // Had the manager signed with the machine's clock, the stamp would lie outside the server's 30
  // minutes and the answer would be 403. Song 12 also has no row in the song list, which does not
  // stop the download.
  Outcome outcome = DownloadToEnd(12);
  EXPECT_EQ(outcome.failures, std::vector<std::string>{});
  EXPECT_EQ(outcome.successes, 1);
}

TEST_F(GameDownloadTest, SongDownloadsIsCachedAndPlaysAndTheNextPlayStaysOffline) {
  ServeSong(7);
  engine::LogCapture log;
  auto* audio = pawbeat::AudioManager::Instance();
  int loaded = 0;
  // Used twice, first with the server and then without it; a failure in either round fails the
  // test through the callback.
  auto load = [&] {
    audio->LoadAudio(7, pawbeat::AudioManager::LoadSuccess::FromCallable([&](int) { ++loaded; }),
                     pawbeat::AudioLoadFail::FromCallable([] { ADD_FAILURE() << "load failed"; }));
  };
  load();
  ASSERT_TRUE(RunUntil([&] { return loaded == 1; }));
  // The cache holds the served bytes unchanged, under the plain name with no temporary file beside
  // it.
  EXPECT_EQ(audiotest::ReadBytes(Cached(7)), SongMp3());
  EXPECT_EQ(CacheFiles(), std::vector<std::string>{"7.mp3"});
  // The length comes from the decoded clip, so this also shows that the download could be decoded.
  EXPECT_EQ(audio->ClipLength, 6);
  // No loading screen listens to the progress here (headless): that is no error, frame after frame.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  audio->Play(1.0f);
  // The playing time moves only if the clip really reached the music source, which a successful
  // load alone would not show.
  ASSERT_TRUE(RunUntil([&] { return audio->PlayingTime() > 0.1f; }, 2000));

  // Without any server the cached song still loads.
  for (const char* key : {"download.songBase", "download.fileBase"}) engine::Settings::Set(key, "");
  audio->StopBGMusic();
  load();
  ASSERT_TRUE(RunUntil([&] { return loaded == 2; }));
  EXPECT_EQ(audio->lastAudiotionID, 7);
}

TEST_F(GameDownloadTest, DamagedCacheFileIsRemovedReportedAndDownloadedAgain) {
  ServeSong(7);
  fs::create_directories(folder_ / "data" / "mp3");
  // Placed where the manager looks first, so it takes this file for the cached song although the
  // server has a good copy.
  std::ofstream(Cached(7)) << "not an mp3 at all";
  Outcome damaged = DownloadToEnd(7);
  // The first request fails and does not quietly download a new copy; removing the bad file is
  // what lets the next request succeed.
  EXPECT_EQ(damaged.failures, std::vector<std::string>{LocalSongAudioSource::kDamagedText});
  EXPECT_FALSE(fs::exists(Cached(7)));
  Outcome again = DownloadToEnd(7);
  EXPECT_EQ(again.successes, 1);
  EXPECT_EQ(audiotest::ReadBytes(Cached(7)), SongMp3());
}

TEST_F(GameDownloadTest, WithoutSettingsPackagedSongsPlayAndDownloadsFailWithAText) {
  engine::Settings::Reset();
  // The reset also dropped the CA file the fixture had set. With it back, the failures below come
  // from the missing download settings and not from the certificate.
  engine::Settings::Set("net.caFile", cert_.certFile);
  engine::LogCapture log;
  Outcome packaged = DownloadToEnd(kPackagedSong);
  EXPECT_EQ(packaged.successes, 1);
  ASSERT_TRUE(packaged.clip && packaged.clip->Ok());
  Outcome remote = DownloadToEnd(7);
  EXPECT_EQ(remote.failures, std::vector<std::string>{LocalSongAudioSource::kNotLocalText});
  std::vector<std::string> fileFailures;
  manager->DownLoadRemoteFile(
      "/quindel/android/MobileModel.txt", DownDataType::Text, {},
      WebRequestManager::TextBack::FromCallable([&](std::string e) { fileFailures.push_back(e); }));
  // No frame has run since the call, so the refusal comes straight out of DownLoadRemoteFile.
  EXPECT_EQ(fileFailures, std::vector<std::string>{WebRequestManager::kNoServerText});
  EXPECT_TRUE(CacheFiles().empty());
  // One line each, word for word.
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{
                "song 7 needs a download, and no song server is set up",
                "downloads: no content server or signing key set up for /quindel/android/MobileModel.txt"}));
}

TEST_F(GameDownloadTest, RemoteFileArrivesAsText) {
  AddFile("quindel/android/MobileModel.txt", "model-a\nmodel-b\n");
  std::string text;
  manager->DownLoadRemoteFile(
      "/quindel/android/MobileModel.txt", DownDataType::Text,
      pawbeat::DownLoadRequest::SuccessBack::FromCallable([&](DownObject result) { text = result.text; }),
      WebRequestManager::TextBack::FromCallable([](std::string e) { ADD_FAILURE() << e; }));
  // The text itself is the signal: it stays empty until the success callback has stored it.
  ASSERT_TRUE(RunUntil([&] { return !text.empty(); }));
  EXPECT_EQ(text, "model-a\nmodel-b\n");
}

TEST_F(GameDownloadTest, RefusalsReachTheRequesterAsTheServerSaidThem) {
  ServeSong(7);
  // The first key has the right length of 32 letters but the wrong content. In the second case the
  // key is right and only song 7 was put on the server.
  struct Case {
    int song;
    std::string key;
    std::string failure;
  } cases[] = {
      {7, "wrongwrongwrongwrongwrongwrongwr", "HTTP/1.1 403 Forbidden"},
      {8, kSongKey, "HTTP/1.1 404 Not Found"},  // listed, but not on the server
  };
  for (const Case& c : cases) {
    // Set after the manager was created: the key is read for each download, so a change counts
    // from the next one.
    engine::Settings::Set("download.songKey", c.key);
    Outcome outcome = DownloadToEnd(c.song);
    EXPECT_EQ(outcome.failures, std::vector<std::string>{c.failure});
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_TRUE(CacheFiles().empty());
  }
}

TEST_F(GameDownloadTest, ServerTimeAnswerWithoutATimeFailsOneSecondLater) {
  // The answer is well-formed JSON with an empty data object, so what fails is the missing time
  // and not the parsing.
  std::ofstream(folder_ / "time.json") << R"({"api":"mtop.common.getTimestamp","v":"*","ret":[],"data":{}})";
  // A plain file path works as the address because the request type also reads local files; this
  // replaces the server's time answer without a special route.
  engine::Settings::Set("download.serverTimeAddress", (folder_ / "time.json").string());
  auto started = std::chrono::steady_clock::now();
  Outcome outcome = DownloadToEnd(7, 3000);
  // The manager holds the failure back for one second. The 3 s limit above leaves room for that,
  // while an immediate answer would fail this line.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
  EXPECT_EQ(outcome.failures, std::vector<std::string>{WebRequestManager::kServerTimeText});
}

TEST_F(GameDownloadTest, ServerTimeAnswerOver64KBIsCutOffAndFails) {
  // The time in it is valid and the padding is 1 MiB, so size is the only reason to refuse it.
  std::ofstream(folder_ / "time.json") << R"({"data":{"t":"1797503400000"}, "pad": ")" << std::string(1 << 20, ' ')
                                       << "\"}";
  engine::Settings::Set("download.serverTimeAddress", (folder_ / "time.json").string());
  engine::LogCapture log;
  Outcome outcome = DownloadToEnd(7, 3000);
  // This is the request's own text and not the one ParseServerTime logs for a large answer: the
  // transfer is broken off before there is anything to parse.
  EXPECT_EQ(outcome.failures, std::vector<std::string>{"Response too large"});
}

TEST_F(GameDownloadTest, AKilledDownloadsTemporaryFilesGoAtStart) {
  // A process that has ended, and one that runs (init): only the first one's files are abandoned.
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  fs::create_directories(folder_ / "data" / "mp3");
  // Temporary names end in part, a process id and a number. The first two carry the id of the
  // ended child and must go. The third belongs to process 1, which runs; the fourth is a finished
  // song; the last has no number where the id belongs.
  const std::vector<std::string> names = {"7.mp3.part-" + std::to_string(child) + "-0",
                                          "8.mp3.part-" + std::to_string(child) + "-12", "7.mp3.part-1-0", "7.mp3",
                                          "notes.part-x-1"};
  for (const std::string& name : names) std::ofstream(folder_ / "data" / "mp3" / name) << "x";
  // The fixture already created a manager in SetUp, before these files existed. Resetting and
  // asking for it again repeats the start, which is when the clean-up happens.
  pawbeat::GameReset::ResetAll();
  WebRequestManager::Instance();
  std::vector<std::string> left = CacheFiles();
  // A folder is listed in no fixed order.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"7.mp3", "7.mp3.part-1-0", "notes.part-x-1"}));
}

// One 64 KiB chunk every 300 ms: slower in all than the 2 s stall limit, but never silent for that long.
class SteadySongTest : public GameDownloadTest {
 protected:
  void Configure(pawbeat::cdn::CdnOptions& options) override { options.chunkDelayMs = 300; }
};

TEST_F(SteadySongTest, ASlowButSteadySongOutlastsTheStallLimit) {
  // Ten chunks at 300 ms each take about 3 s, against the limit of 2 s set below.
  AddSong("7", 10 * 64 * 1024);
  engine::Settings::Set("download.timeoutSeconds", 2.0);
  auto started = std::chrono::steady_clock::now();
  Outcome outcome;
  Download(7, outcome);
  // Waits for the cached file and not for a success, so the test does not depend on these bytes
  // being a playable song.
  ASSERT_TRUE(RunUntil([&] { return !outcome.failures.empty() || fs::exists(Cached(7)); }, 10000));
  EXPECT_EQ(outcome.failures, std::vector<std::string>{});
  // More than 2.5 s have passed, so the transfer did run beyond the 2 s limit. A limit on the
  // whole download would have ended it.
  EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
  std::error_code ec;
  // The error code makes a missing file a failed comparison instead of an exception.
  EXPECT_EQ(fs::file_size(Cached(7), ec), 10u * 64 * 1024) << "the whole song arrived";
}

// Bodies sent in delayed chunks, so a download is still running after several frames.
class SlowSongTest : public GameDownloadTest {
 protected:
  void Configure(pawbeat::cdn::CdnOptions& options) override { options.chunkDelayMs = 20; }
};

TEST_F(SlowSongTest, TwoSongsDownloadInParallelAndCompleteIndependently) {
  ServeSong(7);
  ServeSong(8);
  Outcome a, b;
  Download(7, a);
  Download(8, b);
  std::size_t mostInFlight = 0;
  ASSERT_TRUE(RunUntil([&] {
    // Sampled on each frame. Both downloads must be in the list in the same frame, so one queued
    // behind the other would leave this at 1.
    mostInFlight = std::max(mostInFlight, manager->downList.size());
    return a.Ended() && b.Ended();
  }));
  EXPECT_EQ(mostInFlight, 2u);
  EXPECT_EQ(a.successes, 1);
  EXPECT_EQ(b.successes, 1);
  EXPECT_TRUE(a.clip && a.clip->Ok() && b.clip && b.clip->Ok());
  EXPECT_GT(a.progress.size(), 2u);
  // The requester must see the full value at the end, or a progress bar would stop short.
  EXPECT_EQ(a.progress.back(), 1.0f);
  EXPECT_TRUE(fs::exists(Cached(7)) && fs::exists(Cached(8)));
}

// Closing the loading screen tells the requester with an empty text; the cancel message drops silently. Either
// way no cache file, not even a partial one, is left.
TEST_F(SlowSongTest, CancellingMidDownloadLeavesNoCacheFile) {
  // At 64 KiB a chunk this is 32 chunks, or about 640 ms, so the cancel falls well inside the
  // transfer.
  AddSong("7", 2 * 1024 * 1024);
  for (bool byMessage : {false, true}) {
    SCOPED_TRACE(byMessage ? "OnHandleCancle" : "DisposeDownRequest");
    Outcome outcome;
    Download(7, outcome);
    // A progress above 0 shows that bytes have arrived, so there is a partial file for the cancel
    // to remove.
    ASSERT_TRUE(RunUntil([&] { return !outcome.progress.empty() && outcome.progress.back() > 0.0f; }));
    if (byMessage) {
      pawbeat::MessageManager::BroadMessage(pawbeat::MessageNames::OnHandleCancle);
      // The message is acted on by a later frame, hence the wait. Its result is not needed here,
      // as the empty list is checked below for both ways.
      RunUntil([&] { return manager->downList.empty(); }, 500);
      EXPECT_TRUE(outcome.failures.empty());
    } else {
      manager->DisposeDownRequest();
      // Exactly one answer with an empty text, given inside the call and not on a later frame.
      EXPECT_EQ(outcome.failures, std::vector<std::string>{""});
    }
    EXPECT_TRUE(manager->downList.empty());
    // The condition is never true, so this just runs frames for 50 ms, in which a late answer or a
    // file written late would show.
    RunUntil([] { return false; }, 50);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_LE(outcome.failures.size(), 1u);
    EXPECT_EQ(engine::HttpClient::ActiveCount(), 0u);
    EXPECT_TRUE(CacheFiles().empty());
  }
}

// The header says 200, then the body stalls: the time-out must reach the requester as a failure.
class StalledSongTest : public GameDownloadTest {
 protected:
  // Longer than the whole wait of the test below, so no further chunk can come to the rescue.
  void Configure(pawbeat::cdn::CdnOptions& options) override { options.chunkDelayMs = 2500; }
};

TEST_F(StalledSongTest, StalledServerHitsTheTimeOut) {
  AddSong("7", 100 * 1024);
  engine::Settings::Set("download.timeoutSeconds", 1.0);
  auto started = std::chrono::steady_clock::now();
  // The limit of 2.4 s lies between the 1 s time-out and the 2.5 s chunk delay, so an end within
  // it can only be the time-out.
  Outcome outcome = DownloadToEnd(7, 2400);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2400));
  EXPECT_EQ(outcome.failures, std::vector<std::string>{"Request timeout"});
  EXPECT_TRUE(CacheFiles().empty());
}

// A transfer cut short after its 200 header is a failure, never a success or silence.
TEST_F(GameDownloadTest, TransferCutAfterA200IsAFailure) {
  std::vector<std::string> failures;
  int successes = 0;
  // Built directly, without the manager, to test how a single request turns the end of a transfer
  // into an answer.
  pawbeat::DownLoadRequest request(
      engine::HttpRequest::Get(Base() + "close-early"), DownDataType::Bytes, {},
      pawbeat::DownLoadRequest::SuccessBack::FromCallable([&](DownObject) { ++successes; }),
      pawbeat::DownLoadRequest::FailBack::FromCallable([&](std::string e) { failures.push_back(e); }));
  ASSERT_TRUE(PollUntil([&] { return request.www->IsDone(); }));
  EXPECT_EQ(request.www->Status(), 200);
  // PollUntil moves only the network layer, so the request has to be updated by hand to look at
  // its result and call back.
  request.Update();
  EXPECT_TRUE(request.IsDone());
  EXPECT_EQ(failures, std::vector<std::string>{"Failed to receive data"});
  EXPECT_EQ(successes, 0);
}

// Requests ending on the same tick answer newest first; a cancel raised by one answer drops the older ones.
TEST_F(GameDownloadTest, SameTickAnswersNewestFirstAndACancelDropsTheOlder) {
  fs::create_directories(folder_ / "data" / "mp3");
  // Two songs lie in the cache and the third is packaged, so all three are local reads and no
  // server or signing takes part.
  for (int id : {7, 8}) audiotest::WriteBytes(Cached(id), SongMp3());
  for (bool cancelInAnswer : {false, true}) {
    SCOPED_TRACE(cancelInAnswer ? "cancel in the newest answer" : "plain");
    std::vector<int> answered;
    for (int id : {7, 8, kPackagedSong}) {
      manager->DownLoadLocalSong(
          id, SongAudioSource::SuccessBack::FromCallable([&, cancelInAnswer](int song, engine::AudioClipPtr) {
            answered.push_back(song);
            if (cancelInAnswer) {
              pawbeat::MessageManager::BroadMessage(pawbeat::MessageNames::OnHandleCancle);
            }
          }),
          SongAudioSource::FailBack::FromCallable([](std::string e) { ADD_FAILURE() << e; }));
    }
    ASSERT_EQ(manager->downList.size(), 3u);
    // Polls the network layer without running the game loop. The manager therefore sees none of
    // the reads until all three are done, and has to handle them in one update.
    ASSERT_TRUE(PollUntil([&] {
      return std::all_of(manager->downList.begin(), manager->downList.end(),
                         [](const auto& r) { return r->www->IsDone(); });
    }));
    manager->Updaten();
    // Started in the order 7, 8, 1001, so the newest is 1001. Its answer raises the cancel in the
    // second round, and 8 and 7 are then dropped without a callback although their reads had
    // succeeded.
    const std::vector<int> expected =
        cancelInAnswer ? std::vector<int>{kPackagedSong} : std::vector<int>{kPackagedSong, 8, 7};
    EXPECT_EQ(answered, expected);
    EXPECT_TRUE(manager->downList.empty());
    manager->Updaten();  // an empty list ends the cancel
    // If the state stayed on, it would reach into later requests, so it has to be off again once
    // the list is empty.
    EXPECT_FALSE(manager->CancleState);
  }
}

}  // namespace
}  // namespace nettest
