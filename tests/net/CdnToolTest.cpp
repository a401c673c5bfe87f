// The pawbeat-cdn executable end to end, and where it takes its keys from.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CdnFixture.h"
#include "KeySource.h"
#include "SignedAddress.h"
#include "engine/base/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/storage/Settings.h"
#include "support/TestTempFolder.h"

namespace fs = std::filesystem;

namespace nettest {
namespace {

// Checks where LoadKey finds a signing key, then runs the built executable as a separate process.
// The fixture empties a temp folder and makes a songs folder in it, and afterwards clears the key
// variable and the settings. The serving test forks, learns the chosen port from a file the child
// writes, downloads through the engine's own client and ends the child with SIGTERM; the last test
// looks at the exit code alone.
class CdnToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    folder_ = pawbeat::testsupport::ThisTestsTempFolder("cdntool");
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "songs");
  }
  void TearDown() override {
    ::unsetenv("PAWBEAT_CDN_SONG_KEY");
    engine::Settings::Reset();
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(CdnToolTest, KeyComesFromTheFileElseTheEnvironment) {
  // The key stands between spaces and a second line follows, yet exactly the 32 letters are
  // expected: the first line counts, trimmed.
  std::ofstream(folder_ / "song.key") << "  abcdefghijklmnopqrstuvwxyzabcdef \nsecond line\n";
  ::setenv("PAWBEAT_CDN_SONG_KEY", "fromtheenvironment", 1);
  EXPECT_EQ(pawbeat::cdn::LoadKey((folder_ / "song.key").string(), "PAWBEAT_CDN_SONG_KEY"),
            "abcdefghijklmnopqrstuvwxyzabcdef");
  EXPECT_EQ(pawbeat::cdn::LoadKey("", "PAWBEAT_CDN_SONG_KEY"), "fromtheenvironment");
  engine::LogCapture log;
  // A file that is named but missing gives an empty key and one error. The variable is still set
  // here, so this also shows there is no silent fall-back to it.
  EXPECT_EQ(pawbeat::cdn::LoadKey((folder_ / "missing.key").string(), "PAWBEAT_CDN_SONG_KEY"), "");
  EXPECT_EQ(log.Errors().size(), 1u);
}

// Started as a user would, on a port it picks, it serves a signed song and stops on SIGTERM.
TEST_F(CdnToolTest, ExecutableServesASignedSongAndStopsOnTerm) {
  TestCertificate cert = MakeTestCertificate(folder_.string(), "server");
  std::string song = PatternBytes(20000);
  std::ofstream(folder_ / "songs" / "8.mp3", std::ios::binary) << song;
  fs::path portFile = folder_ / "port";
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through execl or _exit(127), so it never runs the fixture's clean-up, which
  // belongs to the parent.
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::setenv("PAWBEAT_CDN_SONG_KEY", kSongKey, 1);
    ::execl(PAWBEAT_CDN_PATH, PAWBEAT_CDN_PATH, "--cert", cert.certFile.c_str(), "--key", cert.keyFile.c_str(),
            "--songs", (folder_ / "songs").c_str(), "--port-file", portFile.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int port = 0;
  // At most 500 waits of 10 ms, about 5 s. While the port file is missing or still empty, the read
  // leaves port at 0 and the loop goes on.
  for (int i = 0; i < 500 && port == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream(portFile) >> port;
  }
  ASSERT_GT(port, 0) << "pawbeat-cdn did not start";
  engine::Settings::Set("net.caFile", cert.certFile);
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  std::string stamp = pawbeat::cdn::MinuteStamp(now.count());
  std::string path = "/vorlip/mp3/8.mp3";
  auto request = FetchToEnd("https://127.0.0.1:" + std::to_string(port) + "/" + stamp + "/" +
                            pawbeat::cdn::SignatureFor(kSongKey, stamp, path) + path);
  EXPECT_EQ(request->Result(), engine::RequestResult::Succeeded) << request->Error();
  EXPECT_EQ(request->Body(), song);

  ::kill(child, SIGTERM);
  // Starts at -1, which WIFEXITED does not take for a normal exit, so a child still running after
  // 300 waits of 10 ms is killed and reaped below.
  int status = -1;
  for (int i = 0; i < 300 && ::waitpid(child, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!WIFEXITED(status)) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "pawbeat-cdn did not stop on SIGTERM";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(CdnToolTest, ExecutableRefusesToStartWithoutAKey) {
  TestCertificate cert = MakeTestCertificate(folder_.string(), "server");
  std::string command = std::string(PAWBEAT_CDN_PATH) + " --cert " + cert.certFile + " --key " + cert.keyFile +
                        " --songs " + (folder_ / "songs").string() + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace nettest
