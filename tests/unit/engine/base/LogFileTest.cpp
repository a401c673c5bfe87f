/*
 * Checks the log's file output, its rotation by size, the fallback when the file cannot be opened,
 * and the muting of errors by substring. The log is reached through static calls, so its settings
 * outlast a test; the fixture gives each test a removed folder to start from and puts the settings
 * back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Log.h"
#include "support/TestTempFolder.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a search in it fails the expectation.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = pawbeat::testsupport::TestTempPath("log");
    fs::remove_all(folder_);
    engine::Log::SetEcho(false);
  }
  // The log file is closed before the folder that holds it is deleted.
  void TearDown() override {
    engine::Log::CloseFile();
    engine::Log::MuteErrorsMentioning("");
    engine::Log::SetEcho(true);
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(LogFileTest, LinesGoToTheFileWhichRotatesAtItsSize) {
  const fs::path log = folder_ / "state/pawbeat.log";
  // The state folder does not exist yet, so opening the log has to create it.
  ASSERT_TRUE(engine::Log::OpenFile(log.string(), 400, 2));
  // The text alone is over 1000 bytes, enough to pass the 400-byte limit more than once.
  for (int i = 0; i < 30; ++i) engine::Log::Info("line " + std::to_string(i) + " of a run that goes on and on");
  engine::Log::Error("the last line");
  engine::Log::CloseFile();
  EXPECT_NE(ReadAll(log).find("[error] the last line"), std::string::npos);
  // Two older files kept, no third.
  EXPECT_TRUE(fs::exists(folder_ / "state/pawbeat.1.log"));
  EXPECT_TRUE(fs::exists(folder_ / "state/pawbeat.2.log"));
  EXPECT_FALSE(fs::exists(folder_ / "state/pawbeat.3.log"));
  EXPECT_LE(fs::file_size(log), 400u);
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedLeavesStderrLogging) {
  fs::create_directories(folder_);
  // A regular file stands where the log's folder would be, so opening fails whatever the user's
  // permissions.
  std::ofstream(folder_ / "file") << "x";
  EXPECT_FALSE(engine::Log::OpenFile((folder_ / "file/pawbeat.log").string()));
  engine::LogCapture capture;
  engine::Log::Info("still logged");
  EXPECT_TRUE(capture.Contains("still logged"));
}

TEST_F(LogFileTest, MutedErrorsAreDroppedOthersKept) {
  engine::LogCapture capture;
  engine::Log::MuteErrorsMentioning("/data/folder");
  engine::Log::Error("storage: cannot write /data/folder/json/userData.json: Not a directory");
  // Mentions the muted folder too, but as an info line it must get through.
  engine::Log::Info("storage: /data/folder is read as usual");
  engine::Log::Error("net: timeout");
  engine::Log::MuteErrorsMentioning("");
  engine::Log::Error("storage: cannot write /data/folder/prefs.json");
  EXPECT_EQ(capture.Errors(),
            (std::vector<std::string>{"net: timeout", "storage: cannot write /data/folder/prefs.json"}));
  EXPECT_EQ(capture.Infos().size(), 1u);
}

}  // namespace
