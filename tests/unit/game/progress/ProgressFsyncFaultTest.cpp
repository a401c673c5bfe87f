// A save whose fsync fails, injected with libfiu's POSIX preload (fiu-run, Debian package fiu-utils): the test
// runs one disabled case of this same test program as a child under fiu-run, with every fsync and fdatasync
// failing, saving through the writer thread, and then checks what the failed save left on disk.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "ProgressTestSupport.h"
#include "engine/storage/DurableWriter.h"
#include "game/core/JsonDataTool.h"
#include "game/progress/UserDataCtrl.h"

namespace pawbeat {
namespace {

using testing::ProgressTest;

constexpr const char* kFolderVariable = "PAWBEAT_FSYNC_FAULT_DIR";

class ProgressFsyncFaultTest : public ProgressTest {};

TEST_F(ProgressFsyncFaultTest, AFailingFsyncLogsAndLeavesTheOldFileWhole) {
  if (!std::filesystem::exists("/usr/bin/fiu-run")) GTEST_SKIP() << "fiu-run (package fiu-utils) is not installed";
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "libfiu's preload crashes under ASan's interceptors; the plain build runs this";
#endif
  UserDataCtrl::Instance()->UpdateGold(5);
  const std::string before = FileText();
  engine::Preferences::Reset();

  char self[PATH_MAX] = {};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  std::string output = (folder_ / "child.txt").string();
  std::string command = std::string(kFolderVariable) + "='" + folder_.string() +
                        "' /usr/bin/fiu-run -x -c 'enable name=posix/io/sync/*' '" + self +
                        "' --gtest_also_run_disabled_tests --gtest_filter=ProgressFsyncFaultChild.* > '" + output +
                        "' 2>&1";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << engine::AtomicFile::Read(output).value_or("(no output)");

  EXPECT_EQ(FileText(), before) << "the old file must load unchanged";
  // No temporary or empty file may be left; the writer's previous version of the record may stay.
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "json")) {
    const std::string name = entry.path().filename();
    EXPECT_TRUE(name == "userData.json" || name == ".userData.json.prev") << name;
    EXPECT_GT(entry.file_size(), 0u) << name;
  }
  GameReset::ResetAll();
  engine::Preferences::Reset();
  ProgressClock::SetNowLocal(2026, 12, 22, 10, 0);
  EXPECT_EQ(UserDataCtrl::Instance()->GoldNum(), 5);
}

// The child's half: runs only when the test above starts it under fiu-run.
TEST(ProgressFsyncFaultChild, DISABLED_SaveWhileEveryFsyncFails) {
  const char* folder = std::getenv(kFolderVariable);
  ASSERT_NE(folder, nullptr) << "started by ProgressFsyncFaultTest only";
  GameReset::ResetAll();
  engine::PersistentFolder::Override(folder);
  engine::Preferences::Reset();
  engine::Resources::SetRoot(std::string(PAWBEAT_TEST_FIXTURES) + "/config/tables");
  engine::LogCapture log;
  UserDataCtrl* ctrl = UserDataCtrl::Instance();
  ASSERT_EQ(ctrl->GoldNum(), 5);
  engine::DurableWriter::Start();  // as in the game: the save is written by the storage thread
  EXPECT_EQ(ctrl->UpdateGold(10), 15);
  EXPECT_FALSE(engine::DurableWriter::Flush()) << "the failed save must be kept, not taken as written";
  const std::string expected = "storage: cannot write " + std::string(folder) + "/json/userData.json";
  bool logged = false;
  for (const std::string& line : log.Errors()) logged = logged || line.starts_with(expected);
  EXPECT_TRUE(logged) << "no error line for the failed save";
  int error = 0;
  EXPECT_NE(engine::DurableWriter::Read(ctrl->filePath, error).value_or("").find("\"goldCost\": 15"),
            std::string::npos);
  engine::DurableWriter::Reset();
}

}  // namespace
}  // namespace pawbeat
