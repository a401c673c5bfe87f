// Local file reads through the request type: read off the main thread, published by the frame's poll.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CdnFixture.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "support/TestTempFolder.h"

namespace fs = std::filesystem;
using engine::HttpRequest;
using engine::RequestResult;

namespace nettest {
namespace {

// Reads files from a temp folder with the same request class that serves https, and checks that
// callers see the same states: not done, then succeeded, failed or cancelled. A read has two
// halves, the worker's read and the poll that publishes it, and the tests drive them apart with
// WaitForLocalReads and Poll. PollUntil and FetchToEnd do the polling where the split does not
// matter.
class LocalFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    folder_ = pawbeat::testsupport::ThisTestsTempFolder("local");
    fs::remove_all(folder_);
    // The space in the folder name makes the raw path and its %20 form differ, so the address test
    // covers unescaping.
    fs::create_directories(folder_ / "mp3 files");
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    fs::path file = folder_ / "mp3 files" / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  fs::path folder_;
};

TEST_F(LocalFileTest, FileAddressReadsWholeWithStatus200) {
  std::string bytes = PatternBytes(5 * 1024 * 1024);
  std::string path = Write("1.mp3", bytes);
  std::string escaped = "file://" + (folder_ / "mp3%20files" / "1.mp3").string();
  for (const std::string& url : {"file://" + path, escaped, path}) {
    SCOPED_TRACE(url);
    auto request = HttpRequest::Get(url);
    EXPECT_FALSE(request->IsDone());  // nothing is published before a frame's poll
    ASSERT_TRUE(PollUntil([&] { return request->IsDone(); }));
    ASSERT_EQ(request->Result(), RequestResult::Succeeded) << request->Error();
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Progress(), 1.0f);
    EXPECT_EQ(request->Body(), bytes);
  }
}

// A simulated clock waits for the worker, so the read arrives at the very next poll.
TEST_F(LocalFileTest, WaitingForLocalReadsMakesTheNextPollPublishThem) {
  std::string bytes = PatternBytes(2 * 1024 * 1024);
  auto request = HttpRequest::Get(Write("3.mp3", bytes));
  // Waiting finishes the worker's half and publishes nothing; the single Poll after it must then
  // be enough, even for 2 MiB.
  ASSERT_TRUE(engine::HttpClient::WaitForLocalReads(10.0));
  engine::HttpClient::Poll();
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Body(), bytes);
  EXPECT_TRUE(engine::HttpClient::WaitForLocalReads(0.0));  // nothing left to wait for
}

TEST_F(LocalFileTest, MissingFileOrFolderFailsWithoutStatus) {
  // The second address is the folder itself: it exists but cannot be read as a file, and must fail
  // just like a missing one.
  for (const std::string& url : {"file://" + (folder_ / "none.mp3").string(), "file://" + folder_.string()}) {
    SCOPED_TRACE(url);
    engine::LogCapture log;
    auto request = FetchToEnd(url);
    EXPECT_EQ(request->Result(), RequestResult::Failed);
    EXPECT_EQ(request->Status(), 0);
    // rfind with start 0 tests for a prefix, as the rest of the text may vary.
    EXPECT_EQ(request->Error().rfind("Cannot read file", 0), 0u) << request->Error();
    EXPECT_EQ(log.Errors().size(), 1u);
  }
}

TEST_F(LocalFileTest, CopyToFileAndCancel) {
  std::string bytes = PatternBytes(1024 * 1024);
  std::string path = Write("2.mp3", bytes);
  engine::RequestOptions options;
  // The "copy" folder does not exist yet; the request has to create it.
  options.saveToFile = (folder_ / "copy" / "2.mp3").string();
  auto copy = FetchToEnd("file://" + path, options);
  ASSERT_EQ(copy->Result(), RequestResult::Succeeded) << copy->Error();
  std::ifstream file(options.saveToFile, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(file)), {}), bytes);

  options.saveToFile = (folder_ / "cancelled" / "2.mp3").string();
  auto cancelled = HttpRequest::Get("file://" + path, options);
  cancelled->Cancel();
  EXPECT_EQ(cancelled->Result(), RequestResult::Cancelled);
  // The worker may have finished its read by now. This poll must not turn the cancelled request
  // into a succeeded one.
  engine::HttpClient::Poll();
  EXPECT_EQ(cancelled->Result(), RequestResult::Cancelled);
  EXPECT_FALSE(fs::exists(options.saveToFile));
  // is_empty throws on a missing folder, and both no folder and an empty one are fine here.
  if (fs::exists(folder_ / "cancelled")) {
    EXPECT_TRUE(fs::is_empty(folder_ / "cancelled"));
  }
}

}  // namespace
}  // namespace nettest
