// A progress or preferences file that is whole but cannot be read (permission denied, too many open files, an I/O
// error) is not damaged: the game says so, plays on without saving and leaves both files exactly as they were.
// The faults are real failures of open and read, injected with libfiu's POSIX preload (fiu-run, Debian package
// fiu-utils): the test runs a disabled case of this same program under fiu-run, which turns the fault on only
// around the one read it is about (as root, a file's permissions alone would not stop the read).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ProgressTestSupport.h"
#include "engine/storage/Saving.h"
#include "game/core/JsonDataTool.h"
#include "game/progress/UserDataCtrl.h"

namespace pawbeat {
namespace {

using testing::ProgressTest;

constexpr const char* kFolderVariable = "PAWBEAT_READ_FAULT_DIR";
constexpr const char* kFaultVariable = "PAWBEAT_READ_FAULT";  // "FILE POINT ERRNO": progress|prefs, a fiu point

struct Fault {
  const char* file;   // which read fails: "progress" or "prefs"
  const char* point;  // the libfiu failure point
  int error;
};
const Fault kFaults[] = {
    {"progress", "posix/io/oc/open", EACCES}, {"progress", "posix/io/oc/open", EMFILE},
    {"progress", "posix/io/rw/read", EIO},    {"prefs", "posix/io/oc/open", EACCES},
    {"prefs", "posix/io/rw/read", EIO},
};

// Everything in the data folder, byte for byte.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
  std::map<std::string, std::string> bytes;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename() != "child.txt") {
      bytes[entry.path().lexically_relative(folder).string()] = engine::AtomicFile::Read(entry.path()).value_or("?");
    }
  }
  return bytes;
}

class ProgressReadFaultTest : public ProgressTest {};

TEST_F(ProgressReadFaultTest, AnIntactFileThatCannotBeReadIsLeftAloneAndTheRunDoesNotSave) {
  if (!std::filesystem::exists("/usr/bin/fiu-run")) GTEST_SKIP() << "fiu-run (package fiu-utils) is not installed";
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "libfiu's preload crashes under ASan's interceptors; the plain build runs this";
#endif
  UserDataCtrl::Instance()->UpdateGold(5);
  engine::Preferences::SetInt("nu_open", 100);
  const auto before = FolderBytes(folder_);
  ASSERT_EQ(before.count("prefs.json"), 1u);

  char self[PATH_MAX] = {};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  for (const Fault& fault : kFaults) {
    const std::string which = std::string(fault.file) + " " + fault.point + " " + std::to_string(fault.error);
    std::string output = (folder_ / "child.txt").string();
    std::string command = std::string(kFolderVariable) + "='" + folder_.string() + "' " + kFaultVariable + "='" +
                          which + "' /usr/bin/fiu-run -x '" + self +
                          "' --gtest_also_run_disabled_tests --gtest_filter=ProgressReadFaultChild.* > '" + output +
                          "' 2>&1";
    int status = std::system(command.c_str());
    const std::string said = engine::AtomicFile::Read(output).value_or("(no output)");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && said.find("[  PASSED  ] 1 test") != std::string::npos)
        << which << "\n"
        << said;
    EXPECT_EQ(FolderBytes(folder_), before) << which << ": the files must stay as they were";
  }
}

// The child's half: runs only when the test above starts it under fiu-run.
TEST(ProgressReadFaultChild, DISABLED_StartWhileOneReadFails) {
  const char* folder = std::getenv(kFolderVariable);
  const char* fault = std::getenv(kFaultVariable);
  ASSERT_TRUE(folder && fault) << "started by ProgressReadFaultTest only";
  char file[16] = {}, point[64] = {};
  int error = 0;
  ASSERT_EQ(std::sscanf(fault, "%15s %63s %d", file, point, &error), 3);
  using Enable = int (*)(const char*, int, void*, unsigned int);
  using Disable = int (*)(const char*);
  auto enable = reinterpret_cast<Enable>(::dlsym(RTLD_DEFAULT, "fiu_enable"));
  auto disable = reinterpret_cast<Disable>(::dlsym(RTLD_DEFAULT, "fiu_disable"));
  ASSERT_TRUE(enable && disable) << "not running under fiu-run -x";

  GameReset::ResetAll();
  engine::PersistentFolder::Override(folder);
  engine::Preferences::Reset();
  engine::Resources::SetRoot(std::string(PAWBEAT_TEST_FIXTURES) + "/config/tables");
  ProgressClock::SetNowLocal(2026, 12, 22, 10, 0);
  engine::LogCapture log;
  const bool progress = std::string(file) == "progress";
  if (progress) engine::Preferences::File();  // the store is read before the fault
  ASSERT_EQ(enable(point, 1, reinterpret_cast<void*>(static_cast<intptr_t>(error)), 0), 0);
  if (progress) {
    UserDataCtrl::Instance();
  } else {
    engine::Preferences::File();
  }
  disable(point);
  UserDataCtrl* ctrl = UserDataCtrl::Instance();
  const std::vector<std::string> startLines = log.Errors();
  // The record is played on from its copy (or the file, when only the store failed); these must save nothing.
  const int gold = ctrl->GoldNum();
  const int raised = ctrl->UpdateGold(10);
  engine::Preferences::SetInt("nu_open", 7);

  ASSERT_EQ(startLines.size(), 1u) << "one line for the failed read";
  EXPECT_NE(startLines[0].find(std::strerror(error)), std::string::npos) << startLines[0];
  EXPECT_NE(startLines[0].find("will not save"), std::string::npos) << startLines[0];
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_FALSE(engine::Saving::Allowed());
  EXPECT_FALSE(engine::Saving::Notice().empty());
  EXPECT_EQ(gold, 5);
  EXPECT_EQ(raised, 15);
}

}  // namespace
}  // namespace pawbeat
