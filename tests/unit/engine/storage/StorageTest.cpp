/*
 * Tests the storage layer on real files in a temporary folder: replacing a file as a whole,
 * preferences kept in a JSON file, and settings that lay a user file over defaults. Preferences
 * and settings are shared by the process, so a test resets or reloads them to prove that values
 * come from disk. The two tests about torn files fork writers that replace one file without pause
 * while the parent reads it. Each failure test captures the log and expects a single error.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Preferences.h"

namespace fs = std::filesystem;

namespace {

class StorageTest : public ::testing::Test {
 protected:
  // The folder name holds process id and test name, so tests running side by side do not meet. The
  // folder is only cleared, not created; the first Replace has to make it.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("pawbeat-storage-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    engine::Preferences::Reset();
  }
  void TearDown() override {
    engine::Preferences::Reset();
    fs::remove_all(folder_);
  }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  // What a folder holds, sorted.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path folder_;
};

TEST_F(StorageTest, ReplaceCreatesFoldersAndLeavesNoTemporaryFiles) {
  std::string path = File("json/userData.json");
  ASSERT_TRUE(engine::AtomicFile::Replace(path, "first"));
  ASSERT_TRUE(engine::AtomicFile::Replace(path, "second"));
  EXPECT_EQ(engine::AtomicFile::Read(path).value(), "second");
  // The previous version is kept beside the file, as the next replace's scratch file; nothing else.
  EXPECT_EQ(Names(folder_ / "json"), (std::vector<std::string>{".userData.json.prev", "userData.json"}));
  EXPECT_EQ(engine::AtomicFile::Read(File("json/.userData.json.prev")).value(), "first");
  // These lengths test the reuse of the scratch file. When "4th" is written, the scratch file
  // still holds "second"; without cutting it to the new length the result would be "4thond".
  ASSERT_TRUE(engine::AtomicFile::Replace(path, "third, longer than the rest"));
  ASSERT_TRUE(engine::AtomicFile::Replace(path, "4th"));
  EXPECT_EQ(engine::AtomicFile::Read(path).value(), "4th");
  EXPECT_EQ(engine::AtomicFile::Read(File("json/.userData.json.prev")).value(), "third, longer than the rest");
}

TEST_F(StorageTest, FailedReplaceLogsOnceAndLeavesNoTemporaryFile) {
  // A folder where the file should be: the rename fails even for root, and what was there stays.
  fs::create_directories(folder_ / "data.json");
  // Gives the folder some content, so the test can tell afterwards that the failed replace did not
  // touch it.
  ASSERT_TRUE(engine::AtomicFile::Replace(File("data.json/keep"), "kept"));
  // Created after the good replace, so it counts only what the failing one logs.
  engine::LogCapture log;
  EXPECT_FALSE(engine::AtomicFile::Replace(File("data.json"), "new"));
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(engine::AtomicFile::Read(File("data.json/keep")).value(), "kept");
  // The one entry is the data.json folder itself, so no scratch file was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}), 1);
}

// A writer killed at random moments never leaves a torn file: a reader sees one whole version or the other.
TEST_F(StorageTest, KilledWriterNeverLeavesATornFile) {
  std::string path = File("record.json");
  // The two versions differ in letter and length, so a mix or a cut-off copy equals neither.
  const std::string a(200000, 'a');
  const std::string b(300000, 'b');
  // A whole version exists before the first writer starts, so each read must find a file, however
  // early the kill comes.
  ASSERT_TRUE(engine::AtomicFile::Replace(path, a));
  for (int round = 0; round < 30; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot go on into the rest of the test; it ends
      // only when the parent kills it.
      for (int i = 0;; ++i) engine::AtomicFile::Replace(path, i % 2 ? a : b);
    }
    // The delay grows from 0.5 to 9.2 milliseconds over the 30 rounds, so the kill hits different
    // points of a write.
    std::this_thread::sleep_for(std::chrono::microseconds(500 + round * 300));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Read after the child has been waited for, so no writer is active and the file is in the
    // state the kill left.
    auto text = engine::AtomicFile::Read(path);
    ASSERT_TRUE(text.has_value());
    ASSERT_TRUE(*text == a || *text == b) << "torn file of " << text->size() << " bytes in round " << round;
  }
  // The next good save clears whatever temporary files the killed writers left.
  ASSERT_TRUE(engine::AtomicFile::Replace(path, a));
  EXPECT_EQ(Names(folder_), (std::vector<std::string>{".record.json.prev", "record.json"}));
}

// Two processes replacing the same file at once take turns over its scratch file: a reader only ever sees one
// whole version.
TEST_F(StorageTest, TwoWritersOfOneFileNeverTearIt) {
  std::string path = File("record.json");
  const std::string a(100000, 'a');
  const std::string b(150000, 'b');
  // Two replaces leave both the file and its previous version in place before the writers start to
  // compete.
  ASSERT_TRUE(engine::AtomicFile::Replace(path, a));
  ASSERT_TRUE(engine::AtomicFile::Replace(path, b));
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      // Adding the writer's number makes them start on different versions: writer 0 with b, writer
      // 1 with a.
      for (int i = 0;; ++i) engine::AtomicFile::Replace(path, (i + w) % 2 ? a : b);
    }
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  int reads = 0;
  bool whole = true;
  while (whole && std::chrono::steady_clock::now() < end) {
    auto text = engine::AtomicFile::Read(path);
    // A missing file counts as a failure too: there must be no moment without a whole version.
    whole = text && (*text == a || *text == b);
    ++reads;
  }
  for (pid_t writer : writers) {
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
  }
  // Checked after both writers are gone. An assertion inside the read loop would leave the test
  // early and keep them running.
  EXPECT_TRUE(whole) << "a torn file after " << reads << " reads";
}

TEST_F(StorageTest, PreferencesPersistAndSurviveABrokenFile) {
  std::string file = File("prefs.json");
  engine::Preferences::Open(file);
  engine::Preferences::SetString("nu_open", "1");
  engine::Preferences::SetInt("count", 7);
  // Drops the values held in memory, so what the next Open gives has come from the file. No
  // explicit save is called: setting a value is enough.
  engine::Preferences::Reset();
  engine::Preferences::Open(file);
  EXPECT_EQ(engine::Preferences::GetString("nu_open"), "1");
  EXPECT_EQ(engine::Preferences::GetInt("count"), 7);
  EXPECT_EQ(engine::Preferences::GetInt("missing", -1), -1);
  engine::Preferences::DeleteKey("count");
  EXPECT_FALSE(engine::Preferences::HasKey("count"));

  ASSERT_TRUE(engine::AtomicFile::Replace(file, "{not json"));
  engine::LogCapture log;
  // Opening a file that does not parse logs one error and starts empty; the values loaded earlier
  // do not remain. The unreadable text is kept under the added ending .broken.
  engine::Preferences::Open(file);
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_FALSE(engine::Preferences::HasKey("nu_open"));
  EXPECT_EQ(engine::AtomicFile::Read(file + ".broken").value(), "{not json");
}

}  // namespace

#include "engine/storage/Settings.h"

namespace {

// The user file is merged key by key, also inside nested objects: it changes cdn.timeout from 10
// to 3, while cdn.base in the same object still comes from the defaults.
TEST_F(StorageTest, SettingsOverlayUserFileOnDefaults) {
  nlohmann::json defaults = {{"cdn", {{"base", "https://a.example"}, {"timeout", 10}}}, {"ads", {{"fill", "always"}}}};
  ASSERT_TRUE(engine::AtomicFile::Replace(File("config.json"), R"({"cdn": {"timeout": 3}})"));
  engine::Settings::Load(defaults, File("config.json"));
  EXPECT_EQ(engine::Settings::GetString("cdn.base"), "https://a.example");
  EXPECT_EQ(engine::Settings::GetNumber("cdn.timeout"), 3);
  EXPECT_EQ(engine::Settings::GetString("ads.fill"), "always");
  EXPECT_EQ(engine::Settings::GetString("ads.none", "x"), "x");

  ASSERT_TRUE(engine::AtomicFile::Replace(File("config.json"), "[1,"));
  engine::LogCapture log;
  // An unreadable user file counts as none: the timeout is 10 again, not the 3 from the load
  // before.
  engine::Settings::Load(defaults, File("config.json"));
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(engine::Settings::GetNumber("cdn.timeout"), 10);
  // The fixture resets only the preferences, so the settings are cleared here.
  engine::Settings::Reset();
}

}  // namespace
