#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Saving.h"
#include "support/TestTempFolder.h"

namespace fs = std::filesystem;

namespace {

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = pawbeat::testsupport::ThisTestsTempFolder("storage");
    fs::remove_all(folder_);
    engine::Preferences::Reset();
    engine::Saving::Reset();
  }
  void TearDown() override {
    engine::Preferences::Reset();
    engine::Saving::Reset();
    engine::PersistentFolder::Reset();
    fs::remove_all(folder_);
  }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  // What a folder holds, sorted.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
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

// Whatever the umask and whatever mode an older build gave the kept previous version, every save leaves the file
// readable by its owner only: the swap must not hand the scratch file's mode to the record.
TEST_F(StorageTest, EverySaveLeavesTheFilePrivate) {
  std::string path = File("json/userData.json");
  auto modeOf = [](const std::string& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0u;
  };
  const mode_t previousUmask = ::umask(0);
  for (int save = 0; save < 5; ++save) {
    ASSERT_TRUE(engine::AtomicFile::Replace(path, "save " + std::to_string(save)));
    EXPECT_EQ(modeOf(path), 0600u) << "after save " << save;
    if (save == 2) ::chmod(File("json/.userData.json.prev").c_str(), 0644);
  }
  ::umask(previousUmask);
}

// Nothing but a regular file is ever renamed over. A link is written through to its target and stays a link; a
// pipe or a character device is written as it stands; a pipe nobody reads or a link to nothing is refused at once.
TEST_F(StorageTest, ReplaceWritesThroughLinksAndNeverReplacesPipesOrDevices) {
  fs::create_directories(folder_ / "elsewhere");
  const std::string target = File("elsewhere/userData.json");
  ASSERT_TRUE(engine::AtomicFile::Replace(target, "old"));
  const std::string link = File("userData.json");
  fs::create_symlink("elsewhere/userData.json", link);
  for (const char* text : {"first through the link", "second"}) {
    ASSERT_TRUE(engine::AtomicFile::Replace(link, text));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(engine::AtomicFile::Read(target).value(), text);
  }

  const std::string dangling = File("gone.json");
  fs::create_symlink("nowhere/gone.json", dangling);
  engine::LogCapture log;
  EXPECT_FALSE(engine::AtomicFile::Replace(dangling, "x"));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_FALSE(fs::exists(folder_ / "nowhere"));

  const std::string pipe = File("report.fifo");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(engine::AtomicFile::Replace(pipe, "nobody reads"));  // must not wait for a reader
  std::string heard;
  std::thread reader([&] {
    int fd = ::open(pipe.c_str(), O_RDONLY);  // waits for the writer
    char buffer[64];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) heard.append(buffer, static_cast<size_t>(n));
    ::close(fd);
  });
  // Refused until the reader's open is under way; then the write goes to it.
  for (int i = 0; i < 200 && !engine::AtomicFile::Replace(pipe, "through the pipe"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  reader.join();
  EXPECT_EQ(heard, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(pipe));

  // A node of the machine's null device in the scratch folder (root only; a nodev mount refuses to open it).
  const std::string null = File("null");
  if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
    engine::AtomicFile::Replace(null, "into the void");
    EXPECT_TRUE(fs::is_character_file(null));
    fs::remove(link);
    fs::create_symlink(null, link);
    engine::AtomicFile::Replace(link, "into the void");
    EXPECT_TRUE(fs::is_character_file(null));
    EXPECT_TRUE(fs::is_symlink(link));
  }
  // Nothing was left beside the pipe or the device, and no scratch file was made for them.
  for (const auto& name : Names(folder_)) {
    EXPECT_TRUE(name == "elsewhere" || name == "gone.json" || name == "report.fifo" || name == "null" ||
                name == "userData.json")
        << name;
  }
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

// Two processes on one data folder: the one that holds it saves; the other is told once and saves nothing, so none
// of the first one's values is lost under the second one's writes. The folder is free again once the first ends.
TEST_F(StorageTest, ASecondProcessOnTheDataFolderDoesNotSave) {
  engine::PersistentFolder::Override(folder_.string());
  const std::string prefs = File("prefs.json");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    bool claimed = engine::PersistentFolder::Claim();
    engine::Preferences::Open(prefs);
    engine::Preferences::SetInt("gold", 1);
    (void)!::write(ready[1], claimed ? "y" : "n", 1);
    for (int gold = 2;; ++gold) engine::Preferences::SetInt("gold", gold);  // saves until killed
  }
  char answer = 0;
  const bool heard = ::read(ready[0], &answer, 1) == 1;
  engine::LogCapture log;
  const bool claimed = engine::PersistentFolder::Claim();
  const bool saving = engine::Saving::Allowed();
  engine::Preferences::Open(prefs);
  engine::Preferences::SetInt("gold", -1000);
  engine::Preferences::SetString("mine", "second");
  ::kill(first, SIGKILL);  // before any assertion can leave it running
  ::waitpid(first, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_TRUE(heard);
  EXPECT_EQ(answer, 'y');
  EXPECT_FALSE(claimed);
  EXPECT_FALSE(saving);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("in use"), std::string::npos) << log.Errors()[0];
  const auto text = nlohmann::json::parse(engine::AtomicFile::Read(prefs).value());
  EXPECT_GE(text.value("gold", 0), 1);
  EXPECT_FALSE(text.contains("mine"));

  engine::Saving::Reset();
  EXPECT_TRUE(engine::PersistentFolder::Claim());
  EXPECT_TRUE(engine::Saving::Allowed());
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
