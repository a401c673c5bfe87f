// A disk that refuses every save: one log line per file, one notice for the player, and a file that was written
// again says so again when it next fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/WriteFaults.h"
#include "support/TestTempFolder.h"

namespace fs = std::filesystem;

namespace {

class WriteFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = pawbeat::testsupport::TestTempPath("writefaults");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    engine::WriteFaults::Reset();
    engine::Log::SetEcho(false);
  }
  void TearDown() override {
    engine::WriteFaults::Reset();
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(WriteFaultsTest, EveryFailingFileLogsOnceAndThePlayerIsToldOnce) {
  // A file where the data folder should be: every save fails, for root too.
  std::ofstream(folder_ / "data") << "x";
  std::vector<std::string> notices;
  engine::WriteFaults::SetNoticeHandler([&](const std::string& notice) { notices.push_back(notice); });
  const std::string record = (folder_ / "data" / "userData.json").string();
  const std::string prefs = (folder_ / "data" / "prefs.json").string();
  engine::LogCapture log;
  for (int save = 0; save < 200; ++save) {
    EXPECT_FALSE(engine::AtomicFile::Replace(record, "{}"));
    EXPECT_FALSE(engine::AtomicFile::Replace(prefs, "{}"));
  }
  EXPECT_EQ(log.Errors().size(), 2u);
  EXPECT_EQ(notices, std::vector<std::string>{engine::WriteFaults::kNotice});
  EXPECT_EQ(engine::WriteFaults::Notice(), engine::WriteFaults::kNotice);

  // Written again, then failing again: a new line, no second notice.
  fs::remove(folder_ / "data");
  EXPECT_TRUE(engine::AtomicFile::Replace(record, "{}"));
  fs::remove_all(folder_ / "data");
  std::ofstream(folder_ / "data") << "x";
  log.Clear();
  EXPECT_FALSE(engine::AtomicFile::Replace(record, "{}"));
  EXPECT_FALSE(engine::AtomicFile::Replace(prefs, "{}"));
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(notices.size(), 1u);
}

}  // namespace
