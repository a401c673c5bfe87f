/*
 * Checks how the game finds out whether its data folder takes files, and what the player and the
 * log are told if it does not. The tests point PersistentFolder at a good or an impossible path,
 * ask DataFolderCheck, and then compare the captured errors with the state of Saving. These
 * classes keep their state between calls, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolderCheck.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Saving.h"
#include "support/TestTempFolder.h"

namespace fs = std::filesystem;

namespace {

class DataFolderCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = pawbeat::testsupport::TestTempPath("datacheck");
    fs::remove_all(root_);
    fs::create_directories(root_);
    engine::DataFolderCheck::Reset();
    engine::Log::SetEcho(false);
  }
  void TearDown() override {
    engine::DataFolderCheck::Reset();
    engine::Saving::Reset();
    engine::PersistentFolder::Reset();
    engine::Log::SetEcho(true);
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(DataFolderCheckTest, AWritableFolderPassesAndKeepsNoScratchFile) {
  engine::PersistentFolder::Override((root_ / "data").string());
  engine::LogCapture capture;
  EXPECT_TRUE(engine::DataFolderCheck::Writable());
  EXPECT_TRUE(capture.Errors().empty());
  EXPECT_EQ(engine::DataFolderCheck::PlayerText(), "");
  EXPECT_TRUE(engine::Saving::Allowed());
  // is_empty() throws for a missing path, so this also needs the folder to have been created:
  // SetUp makes only root_.
  EXPECT_TRUE(fs::is_empty(root_ / "data"));
}

// A path under a regular file takes no files, even for root.
TEST_F(DataFolderCheckTest, AnUnwritableFolderIsToldOnceNotBySave) {
  std::ofstream(root_ / "file") << "x";
  const std::string data = (root_ / "file/data").string();
  engine::PersistentFolder::Override(data);
  engine::LogCapture capture;
  EXPECT_FALSE(engine::DataFolderCheck::Writable());
  // Asking again gives the same answer without a second error line.
  EXPECT_FALSE(engine::DataFolderCheck::Writable());
  // Five failed saves add no lines of their own, so the exact list below still holds one error.
  for (int save = 0; save < 5; ++save) EXPECT_FALSE(engine::AtomicFile::Replace(data + "/json/userData.json", "{}"));
  engine::PersistentFolder::Path();
  EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"storage: cannot save in " + data +
                                                        " (Not a directory); progress is not kept this session"}));
  EXPECT_EQ(engine::DataFolderCheck::PlayerText(), "Progress cannot be saved: " + data + " is not writable.");
  EXPECT_FALSE(engine::Saving::Allowed());
  EXPECT_EQ(engine::Saving::Notice(), engine::DataFolderCheck::PlayerText());
  // Errors about anything else still show.
  engine::Log::Error("net: timeout");
  // The earlier storage error plus this one: silence about the folder must not swallow other
  // errors.
  EXPECT_EQ(capture.Errors().size(), 2u);
}

}  // namespace
