// Downloads by signed address from a local pawbeat-cdn: what it serves, what it refuses and why.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CdnFixture.h"
#include "SignedAddress.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"

using engine::HttpRequest;
using engine::RequestResult;

namespace nettest {
namespace {

// Fetches signed addresses from the fixture's server and checks both sides: the bytes, progress
// and files the client ends up with, and the status the server gives for a bad signature, stamp or
// path. Three fixtures differ in how they configure the server before it starts: unchanged, with
// delayed chunks so that a transfer spans many polls, and with a clock that stands still so that
// stamps can be written out as constants.
class SignedDownloadTest : public CdnFixture {};

// A body sent in delayed chunks arrives whole, with progress rising from 0 to 1 across several frames.
class SlowDownloadTest : public CdnFixture {
 protected:
  // At 64 KiB a chunk, 1 MiB is 16 chunks, so the delays alone take about 80 ms, many times the 1
  // ms poll.
  void Configure(pawbeat::cdn::CdnOptions& options) override { options.chunkDelayMs = 5; }
};

TEST_F(SlowDownloadTest, SongArrivesWholeWithRisingProgress) {
  std::string song = AddSong("7", 1024 * 1024);
  auto request = HttpRequest::Get(SongUrl("7"));
  std::vector<float> progress;
  ASSERT_TRUE(PollUntil([&] {
    // Sampled before the done check on each poll, so the list holds the values a frame loop would
    // have seen.
    progress.push_back(request->Progress());
    return request->IsDone();
  }));
  ASSERT_EQ(request->Result(), RequestResult::Succeeded) << request->Error();
  EXPECT_EQ(request->Status(), 200);
  EXPECT_TRUE(request->Error().empty());
  EXPECT_EQ(request->Body(), song);
  EXPECT_EQ(request->Progress(), 1.0f);
  // Equal neighbours are fine, as several polls may pass between two chunks; a step back is not.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  auto between = std::count_if(progress.begin(), progress.end(), [](float p) { return p > 0.0f && p < 1.0f; });
  EXPECT_GE(between, 2) << "progress seen on too few frames";
}

TEST_F(SlowDownloadTest, TwoSongsDownloadInParallel) {
  std::string a = AddSong("a", 1024 * 1024);
  std::string b = AddSong("b", 512 * 1024);
  auto first = HttpRequest::Get(SongUrl("a"));
  auto second = HttpRequest::Get(SongUrl("b"));
  bool bothMoving = false;
  ASSERT_TRUE(PollUntil([&] {
    // Latched once a single poll sees both with bytes and neither done. Downloads run one after
    // the other would also deliver both bodies, but would never set this.
    bothMoving = bothMoving ||
                 (first->BytesReceived() > 0 && second->BytesReceived() > 0 && !first->IsDone() && !second->IsDone());
    return first->IsDone() && second->IsDone();
  }));
  EXPECT_TRUE(bothMoving);
  EXPECT_EQ(first->Body(), a);
  EXPECT_EQ(second->Body(), b);
}

TEST_F(SignedDownloadTest, RemoteFileIsSignedWithTheFileKey) {
  AddFile("quindel/android/MobileModel.txt", "model-a\nmodel-b\n");
  auto good = FetchToEnd(SignedUrl("/quindel/android/MobileModel.txt", kFileKey));
  EXPECT_EQ(good->Result(), RequestResult::Succeeded) << good->Error();
  EXPECT_EQ(good->Body(), "model-a\nmodel-b\n");
  // The song key does not open files, nor the file key songs.
  AddSong("1", 100);
  // Both keys sign correctly here, with the right stamp and path. Only the kind of address is
  // wrong for the key, and that gives 403, not 404.
  EXPECT_EQ(FetchToEnd(SignedUrl("/quindel/android/MobileModel.txt", kSongKey))->Status(), 403);
  EXPECT_EQ(FetchToEnd(SignedUrl("/vorlip/mp3/1.mp3", kFileKey))->Status(), 403);
}

// Every refusal is a failure with the status as its text, and the refusal's body is never kept.
TEST_F(SignedDownloadTest, RefusalsAreFailuresWithoutBody) {
  AddSong("1", 1000);
  AddFile("notes.txt", "hello");
  std::string stamp = pawbeat::cdn::MinuteStamp(ServerNowMs());
  std::string path = "/vorlip/mp3/1.mp3";
  // Signed over the path as the server decodes it, sent escaped so no client tidies the dots away.
  auto escaped = [&](const std::string& decoded, const std::string& sent, const char* key) {
    return Base() + stamp + "/" + pawbeat::cdn::SignatureFor(key, stamp, decoded) + sent;
  };
  // In "dots tidied by the client" the address is stamp/signature/../songs/1.mp3. The client
  // resolves the dots before sending, which removes the signature segment and leaves
  // stamp/songs/1.mp3, so the server sees an unsigned path and answers 403.
  struct Case {
    std::string what;
    std::string url;
    long status;
    std::string error;
  } cases[] = {
      {"wrong key", SignedUrl(path, "wrongwrongwrongwrongwrongwrongwr"), 403, "HTTP/1.1 403 Forbidden"},
      {"signature of another song",
       Base() + stamp + "/" + pawbeat::cdn::SignatureFor(kSongKey, stamp, "/vorlip/mp3/2.mp3") + path, 403,
       "HTTP/1.1 403 Forbidden"},
      {"31 minutes old", SignedUrl(path, kSongKey, -31), 403, "HTTP/1.1 403 Forbidden"},
      {"31 minutes ahead", SignedUrl(path, kSongKey, 31), 403, "HTTP/1.1 403 Forbidden"},
      {"not a date", Base() + "202613451230/" + pawbeat::cdn::SignatureFor(kSongKey, "202613451230", path) + path, 403,
       "HTTP/1.1 403 Forbidden"},
      {"unsigned", Base() + "vorlip/mp3/1.mp3", 403, "HTTP/1.1 403 Forbidden"},
      {"missing song", SongUrl("404"), 404, "HTTP/1.1 404 Not Found"},
      {"song id leaving the folder", escaped("/vorlip/mp3/../notes.mp3", "/vorlip/mp3/..%2fnotes.mp3", kSongKey), 404,
       "HTTP/1.1 404 Not Found"},
      {"file path leaving the folder", escaped("/../songs/1.mp3", "/%2e%2e/songs/1.mp3", kFileKey), 404,
       "HTTP/1.1 404 Not Found"},
      {"dots tidied by the client", SignedUrl("/../songs/1.mp3", kFileKey), 403, "HTTP/1.1 403 Forbidden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto request = FetchToEnd(c.url);
    EXPECT_EQ(request->Result(), RequestResult::Failed);
    EXPECT_EQ(request->Status(), c.status);
    EXPECT_EQ(request->Error(), c.error);
    // The text of a refusal page must not reach a caller that expects a song.
    EXPECT_TRUE(request->Body().empty());
  }
  // Within the window either way is still good.
  EXPECT_EQ(FetchToEnd(SignedUrl(path, kSongKey, -29))->Result(), RequestResult::Succeeded);
  // With 29 a minute that turns between signing and checking does no harm. The edge itself, 30
  // accepted and 31 refused, is tested below with a fixed clock.
  EXPECT_EQ(FetchToEnd(SignedUrl(path, kSongKey, 29))->Result(), RequestResult::Succeeded);
}

TEST_F(SignedDownloadTest, RefusedDownloadToFileLeavesNoFile) {
  auto target = folder_ / "cache" / "mp3" / "9.mp3";
  engine::RequestOptions options;
  options.saveToFile = target.string();
  // Song 9 was never added, so the address is signed correctly and the answer is still 404.
  auto request = FetchToEnd(SongUrl("9"), options);
  EXPECT_EQ(request->Status(), 404);
  EXPECT_FALSE(std::filesystem::exists(target));
  // Whether the folder is created before the refusal is left open; if it is there, it must hold no
  // temporary file.
  if (std::filesystem::exists(target.parent_path())) {
    EXPECT_TRUE(std::filesystem::is_empty(target.parent_path()));
  }
}

TEST_F(SignedDownloadTest, DownloadToFileReplacesTheTargetWhole) {
  std::string song = AddSong("5", 300 * 1024);
  auto target = folder_ / "cache" / "mp3" / "5.mp3";
  engine::RequestOptions options;
  options.saveToFile = target.string();
  auto request = FetchToEnd(SongUrl("5"), options);
  ASSERT_EQ(request->Result(), RequestResult::Succeeded) << request->Error();
  // The bytes go to the file alone, yet BytesReceived still counts them.
  EXPECT_TRUE(request->Body().empty());
  EXPECT_EQ(request->BytesReceived(), song.size());
  std::ifstream file(target, std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, song);
  // Exactly one entry in the folder: the song, with no temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target.parent_path()), {}), 1);
}

// The server's clock, fixed at 2026-12-17 10:30 UTC: its time answer, and the window around its minute.
class FixedClockTest : public CdnFixture {
 protected:
  static constexpr std::int64_t kNow = 1797503400000;  // 2026-12-17 10:30:00 UTC
  void Configure(pawbeat::cdn::CdnOptions& options) override {
    // The same value on each call, so these tests do not depend on the date or on how long they
    // run.
    options.nowMs = [] { return kNow; };
  }
};

TEST_F(FixedClockTest, TimeAnswerCarriesTheServerClock) {
  auto request = FetchToEnd(Base() + "rest/api3.do?api=mtop.common.getTimestamp");
  ASSERT_EQ(request->Result(), RequestResult::Succeeded) << request->Error();
  auto answer = nlohmann::json::parse(request->Body());
  EXPECT_EQ(answer["api"], "mtop.common.getTimestamp");
  // The version and the return text are checked by type alone; the exact values that matter are
  // the name and the time.
  EXPECT_TRUE(answer["v"].is_string());
  ASSERT_TRUE(answer["ret"].is_array());
  EXPECT_TRUE(answer["ret"][0].is_string());
  // The time is a string of digits, not a JSON number.
  EXPECT_EQ(answer["data"]["t"], "1797503400000");
  EXPECT_EQ(FetchToEnd(Base() + "rest/api3.do?api=other")->Status(), 404);
}

TEST_F(FixedClockTest, StampOfTheServerMinuteInUtc8IsAccepted) {
  AddSong("12", 64);
  std::string path = "/vorlip/mp3/12.mp3";
  // Signs whatever stamp it is given with the right key, so the status depends on the stamp alone.
  auto at = [&](const std::string& stamp) {
    return FetchToEnd(Base() + stamp + "/" + pawbeat::cdn::SignatureFor(kSongKey, stamp, path) + path)->Status();
  };
  EXPECT_EQ(at("202612171830"), 200);  // the server's minute in UTC+8
  EXPECT_EQ(at("202612171800"), 200);  // 30 minutes off is still inside
  // One minute further than the line above, 31 minutes off. The other side is symmetrical: 19:01
  // is 31 minutes ahead of 18:30.
  EXPECT_EQ(at("202612171759"), 403);
  EXPECT_EQ(at("202612171901"), 403);
  EXPECT_EQ(at("202612171030"), 403);  // the same minute in UTC: eight hours off
}

}  // namespace
}  // namespace nettest
