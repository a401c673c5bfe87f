#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DurableWriter.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameReset.h"
#include "game/core/JsonDataTool.h"
#include "support/TestTempFolder.h"

namespace pawbeat {
namespace {

namespace fs = std::filesystem;

// A nested record, used in Sample both as a list element and as an optional value.
struct Piece {
  PAWBEAT_JSON_RECORD(Piece, (int32_t, id), (bool, seen))
};

// A record with one field of every kind the store handles, and defaults that are not zero.
struct Sample : IData {
  PAWBEAT_JSON_RECORD(Sample, (int32_t, count), (float, ratio), (std::string, name), (std::vector<int32_t>, ids),
                      (std::vector<Piece>, pieces), (std::optional<Piece>, current), (int32_t, later))
  Sample() {
    count = 3;
    ratio = 0.8f;
    name = "cat";
    later = 42;
  }
};

// The preferences copy of the sample file: keyed relative to the persistent folder.
const std::string kCopyKey = "json/sample.json";

class JsonDataToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameReset::ResetAll();
    engine::Log::SetEcho(false);
    folder_ = pawbeat::testsupport::ThisTestsTempFolder("jsondata");
    fs::remove_all(folder_);
    engine::PersistentFolder::Override(folder_.string());
    engine::Preferences::Reset();
    path_ = JsonDataTool::josnDir() + "/sample.json";
  }
  void TearDown() override {
    engine::Preferences::Reset();
    engine::PersistentFolder::Reset();
    engine::Log::SetEcho(true);
    fs::remove_all(folder_);
  }
  std::string Bytes() const { return engine::AtomicFile::Read(path_).value_or(""); }
  void WriteBytes(const std::string& bytes) const { ASSERT_TRUE(engine::AtomicFile::Replace(path_, bytes)); }
  // The folder without the atomic writer's kept previous versions (".NAME.prev").
  std::vector<std::string> JsonFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(JsonDataTool::josnDir())) {
      const std::string name = entry.path().filename();
      if (!(name.starts_with(".") && name.ends_with(".prev"))) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  std::string path_;
  // Collects the logged lines for the tests to compare, while SetUp switches their echo off.
  engine::LogCapture log;
};

TEST_F(JsonDataToolTest, WritesIndentedJsonWithAByteOrderMarkAndMirrorsItInPreferences) {
  Sample sample;
  sample.ids = {4, 5};
  sample.pieces = {Piece{1, true}};
  JsonDataTool::WriteJson(path_, sample);
  const std::string expected =
      "{\n"
      "  \"count\": 3,\n"
      "  \"ratio\": 0.8,\n"
      "  \"name\": \"cat\",\n"
      "  \"ids\": [\n"
      "    4,\n"
      "    5\n"
      "  ],\n"
      "  \"pieces\": [\n"
      "    {\n"
      "      \"id\": 1,\n"
      "      \"seen\": true\n"
      "    }\n"
      "  ],\n"
      "  \"current\": null,\n"
      "  \"later\": 42\n"
      "}";
  EXPECT_EQ(Bytes(), "\xEF\xBB\xBF" + expected);
  EXPECT_EQ(engine::Preferences::GetString(kCopyKey), expected);
  EXPECT_TRUE(log.Lines().empty());
}

// Uses values that a careless writer would damage: a negative number, text outside ASCII, embedded
// quotes and an optional that is set.
TEST_F(JsonDataToolTest, ReadsBackWhatItWrote) {
  Sample sample;
  sample.count = -7;
  sample.ratio = 2.5f;
  sample.name = "喵 \"quoted\"";
  sample.pieces = {Piece{2, false}, Piece{3, true}};
  sample.current = Piece{9, true};
  JsonDataTool::WriteJson(path_, sample);
  Sample read = JsonDataTool::ReadJson<Sample>(path_);
  EXPECT_EQ(read.count, -7);
  EXPECT_FLOAT_EQ(read.ratio, 2.5f);
  EXPECT_EQ(read.name, sample.name);
  ASSERT_EQ(read.pieces.size(), 2u);
  EXPECT_TRUE(read.pieces[1].seen);
  ASSERT_TRUE(read.current.has_value());
  EXPECT_EQ(read.current->id, 9);
}

TEST_F(JsonDataToolTest, AMissingFileIsCreatedWithTheDefaults) {
  Sample read = JsonDataTool::ReadJson<Sample>(path_);
  EXPECT_EQ(read.count, 3);
  EXPECT_TRUE(Bytes().starts_with("\xEF\xBB\xBF{\n  \"count\": 3,"));
  // Deleted later: recreated on the next read.
  fs::remove(path_);
  // The returned record is ignored here; the call matters for its side effect of writing the file
  // again. Neither creation logs a line, since a missing file is a normal first start.
  JsonDataTool::ReadJson<Sample>(path_);
  EXPECT_TRUE(fs::exists(path_));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(JsonDataToolTest, UnknownKeysAreIgnoredAndMissingKeysKeepTheDefaults) {
  struct Case {
    const char* text;
    int count;
    int later;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF{\"count\": 11}", 11, 42},                              // an older file without "later"
      {"{\"count\": 12, \"retired\": {\"x\": [1]}, \"later\": 1}", 12, 1},  // no byte-order mark, an unknown key
      {"{}", 3, 42},
  };
  for (const Case& c : cases) {
    WriteBytes(c.text);
    Sample read = JsonDataTool::ReadJson<Sample>(path_);
    EXPECT_EQ(read.count, c.count) << c.text;
    EXPECT_EQ(read.later, c.later) << c.text;
  }
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(JsonDataToolTest, AnUnparsableFileFallsBackOnThePreferencesCopyWithTwoLines) {
  Sample saved;
  saved.count = 64;
  JsonDataTool::WriteJson(path_, saved);
  const std::string mirror = engine::Preferences::GetString(kCopyKey);
  const char* broken[] = {"\xEF\xBB\xBF{\"count\": 6", "", "[1, 2]", "{\"count\": \"many\"}",
                          "{\"count\": 4294967296}"};
  for (const char* text : broken) {
    WriteBytes(text);
    log.Clear();
    Sample read = JsonDataTool::ReadJson<Sample>(path_);
    EXPECT_EQ(read.count, 64) << text;
    ASSERT_EQ(log.Errors().size(), 2u) << text;
    std::string body = std::string(text).starts_with("\xEF\xBB\xBF") ? std::string(text).substr(3) : text;
    const std::string first = log.Errors()[0];
    const std::string tail = " 错误的字符串解析 :\n" + body;
    ASSERT_TRUE(first.ends_with(tail)) << first;
    std::string description = first.substr(0, first.size() - tail.size());
    EXPECT_FALSE(description.empty());
    EXPECT_EQ(log.Errors()[1], description + mirror);
  }
}

TEST_F(JsonDataToolTest, WhenFileAndCopyAreBothUnusableTheFileIsKeptAsideAndANewRecordStarts) {
  WriteBytes("{\"count\": 5,,}");
  engine::Preferences::SetString(kCopyKey, "not json either");
  Sample read = JsonDataTool::ReadJson<Sample>(path_);
  EXPECT_EQ(read.count, 3);
  ASSERT_EQ(log.Errors().size(), 3u);
  EXPECT_NE(log.Errors()[2].find("starting a new record"), std::string::npos);

  std::vector<std::string> names = JsonFolder();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "sample.json");
  ASSERT_TRUE(names[1].starts_with("sample.json.corrupt-")) << names[1];
  EXPECT_EQ(engine::AtomicFile::Read(JsonDataTool::josnDir() + "/" + names[1]).value(), "{\"count\": 5,,}");
  EXPECT_TRUE(Bytes().starts_with("\xEF\xBB\xBF{\n  \"count\": 3,"));

  // A second failure within the same second keeps the first copy too.
  WriteBytes("second broken");
  engine::Preferences::DeleteKey(kCopyKey);
  JsonDataTool::ReadJson<Sample>(path_);
  EXPECT_EQ(JsonFolder().size(), 3u);
}

// The copy is keyed relative to the data folder, so a moved folder still recovers a damaged record; a copy an
// older build keyed by the folder's full path at the time is taken over once, under the relative key.
TEST_F(JsonDataToolTest, ADamagedRecordIsRecoveredFromItsCopyAfterTheDataFolderMoved) {
  const fs::path first = folder_ / "first", second = folder_ / "second";
  Sample saved;
  saved.count = 77;
  const std::string text = *JsonDataTool::Serialise(saved);
  // What an older build left: the copy under the full path of the record in the folder as it was.
  nlohmann::ordered_json store = {{(first / "json/sample.json").string(), text}, {"nu_open", 100}};
  ASSERT_TRUE(engine::AtomicFile::Replace((first / "prefs.json").string(), store.dump(2)));
  ASSERT_TRUE(engine::AtomicFile::Replace((first / "json/sample.json").string(), "{\"count\": 7"));

  // The folder moves, and the game starts in its new place.
  auto moveAndStart = [](const fs::path& from, const fs::path& to) {
    fs::rename(from, to);
    engine::PersistentFolder::Override(to.string());
    engine::Preferences::Reset();
    return JsonDataTool::ReadJson<Sample>((to / "json/sample.json").string());
  };
  EXPECT_EQ(moveAndStart(first, second).count, 77);
  engine::Preferences::Reset();
  EXPECT_EQ(engine::Preferences::Keys(), (std::vector<std::string>{"nu_open", kCopyKey}));
  EXPECT_EQ(engine::Preferences::GetString(kCopyKey), text);

  // Moved back, and damaged again: the relative key still finds it.
  ASSERT_TRUE(engine::AtomicFile::Replace((second / "json/sample.json").string(), "{\"count\": 8"));
  EXPECT_EQ(moveAndStart(second, first).count, 77);
}

// A float no float can hold costs that field only (its default, one line naming the key), never the record; an
// infinite or NaN field is written as its default, since a null would fail the next read of the whole record.
TEST_F(JsonDataToolTest, FloatsAreFiniteOnBothSides) {
  for (const char* number : {"1e39", "-3.5e38", "1.7976931348623157e308"}) {
    WriteBytes("{\"count\": 9, \"ratio\": " + std::string(number) + ", \"name\": \"kept\"}");
    log.Clear();
    Sample read = JsonDataTool::ReadJson<Sample>(path_);
    EXPECT_EQ(read.count, 9) << number;
    EXPECT_EQ(read.name, "kept") << number;
    EXPECT_FLOAT_EQ(read.ratio, 0.8f) << number;
    ASSERT_EQ(log.Errors().size(), 1u) << number;
    EXPECT_NE(log.Errors()[0].find("'ratio'"), std::string::npos) << log.Errors()[0];
  }
  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
    Sample sample;
    sample.count = 21;
    sample.ratio = bad;
    log.Clear();
    JsonDataTool::WriteJson(path_, sample);
    ASSERT_EQ(log.Errors().size(), 1u) << bad;
    EXPECT_NE(log.Errors()[0].find("'ratio'"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(Bytes().find("\"ratio\": 0.8,"), std::string::npos) << Bytes();
    log.Clear();
    Sample read = JsonDataTool::ReadJson<Sample>(path_);
    EXPECT_EQ(read.count, 21) << bad;
    EXPECT_FLOAT_EQ(read.ratio, 0.8f) << bad;
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
  }
}

// A write that fails half-way (the file-size limit stands in for a full disk): the error is logged, the old file
// is whole, no temporary or empty file is left, and the preferences copy still takes the new text. The writer keeps
// the failed text: a read sees it, and the next barrier writes it once the disk takes it.
TEST_F(JsonDataToolTest, AFailedWriteLeavesTheOldFileWhole) {
  Sample old;
  JsonDataTool::WriteJson(path_, old);
  const std::string before = Bytes();

  Sample big;
  big.pieces.assign(200, Piece{7, true});
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  JsonDataTool::WriteJson(path_, big);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previousHandler);

  ASSERT_FALSE(log.Errors().empty());
  EXPECT_NE(log.Errors()[0].find("sample.json"), std::string::npos) << log.Errors()[0];
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(JsonFolder(), std::vector<std::string>{"sample.json"});
  EXPECT_EQ(engine::Preferences::GetString(kCopyKey).size(), JsonDataTool::Serialise(big)->size());
  EXPECT_EQ(JsonDataTool::ReadJson<Sample>(path_).pieces.size(), 200u);
  EXPECT_TRUE(engine::DurableWriter::Flush());
  EXPECT_EQ(Bytes().substr(3), *JsonDataTool::Serialise(big));
}

// Every replace makes a new file, so an unchanged inode shows that nothing was written.
TEST_F(JsonDataToolTest, ASaveThatChangesNothingWritesNeitherTheFileNorItsCopy) {
  auto inode = [](const std::string& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
  };
  Sample sample;
  JsonDataTool::WriteJson(path_, sample);
  const auto file = inode(path_), copy = inode(engine::Preferences::File());
  ASSERT_NE(file, 0u);
  JsonDataTool::WriteJson(path_, sample);
  EXPECT_EQ(inode(path_), file);
  EXPECT_EQ(inode(engine::Preferences::File()), copy);

  sample.count = 4;
  JsonDataTool::WriteJson(path_, sample);
  EXPECT_NE(inode(path_), file);
  EXPECT_NE(inode(engine::Preferences::File()), copy);
  EXPECT_EQ(JsonDataTool::ReadJson<Sample>(path_).count, 4);
  engine::Preferences::Reset();
  EXPECT_EQ(engine::Preferences::GetString(kCopyKey), *JsonDataTool::Serialise(sample));
}

}  // namespace
}  // namespace pawbeat
