// Hand-made JSON that the readers must survive: nesting deep enough to overflow the stack of any recursive walk,
// numbers beyond a double. Each reader refuses it with its one line and carries on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/BoundedJson.h"
#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"
#include "support/TestTempFolder.h"

namespace fs = std::filesystem;

namespace {

// {"key": [[[ ... ]]]} with `levels` arrays.
std::string Nested(int levels) { return R"({"key": )" + std::string(levels, '[') + std::string(levels, ']') + "}"; }

// Nesting is limited to 64 levels, and an object counts like an array. In Nested(64) the text
// before the first bracket is 8 characters long, so the bracket that opens level 65 is the 64th
// and stands in column 8 + 64 = 72. Without the object, the 65th bracket is in column 65. A number
// out of range is placed at its last character, and text that ends too early one past its end:
// "[1," has 3 characters and reports column 4.
TEST(BoundedJsonTest, RefusesDeepNestingAndHugeNumbersWithAPlace) {
  struct Case {
    std::string text;
    std::string error;  // empty: read
  };
  const Case cases[] = {
      {Nested(63), ""},  // 64 levels with the object
      {Nested(64), "JSON nested deeper than 64 levels at line 1, column 72"},
      {Nested(100000), "JSON nested deeper than 64 levels at line 1, column 72"},
      {std::string(100000, '['), "JSON nested deeper than 64 levels at line 1, column 65"},
      {"{\n  \"a\": 1e400}", "number out of range at line 2, column 12"},
      {"[1, -1e309]", "number out of range at line 1, column 10"},
      {"[1,", "malformed JSON at line 1, column 4"},
      {R"({"s": "[[[[{{{{"})", ""},  // brackets inside text do not count
  };
  for (const Case& c : cases) {
    nlohmann::json value;
    engine::JsonReadError error;
    const bool ok = engine::ReadBoundedJson(c.text, value, error);
    // Only the first 40 characters go into the message, since the longest text has over 200,000.
    EXPECT_EQ(ok, c.error.empty()) << c.text.substr(0, 40);
    if (!ok) {
      EXPECT_EQ(error.Describe(c.text), c.error) << c.text.substr(0, 40);
    }
  }
}

// Preferences and Settings are static, so they are reset before the folder goes and nothing loaded
// from one test's files reaches the next.
class HostileJsonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = pawbeat::testsupport::TestTempPath("hostile");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    engine::Preferences::Reset();
  }
  void TearDown() override {
    engine::Preferences::Reset();
    engine::Settings::Reset();
    fs::remove_all(folder_);
  }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  fs::path folder_;
};

TEST_F(HostileJsonTest, ADeepPreferencesFileIsSetAsideAndTheNextSaveReplacesIt) {
  const std::string file = File("prefs.json");
  ASSERT_TRUE(engine::AtomicFile::Replace(file, Nested(100000)));
  engine::LogCapture log;
  engine::Preferences::Open(file);
  // The whole list is compared: one line for the refused file, naming the .broken copy in which
  // the old content is kept.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"preferences: " + file +
                                                   " is not a JSON object; starting empty, "
                                                   "kept as " +
                                                   file + ".broken"});
  // The refused file contributes no values, so the caller's fallback of -1 comes back.
  EXPECT_EQ(engine::Preferences::GetInt("key", -1), -1);
  engine::Preferences::SetInt("count", 3);
  // The next start reads the saved file, not the deep one.
  engine::Preferences::Reset();
  // Opening the same path again must find readable JSON there. GetInt gives 3 only if the store
  // was really written to disk and not just held in memory.
  engine::Preferences::Open(file);
  EXPECT_EQ(engine::Preferences::GetInt("count"), 3);
}

TEST_F(HostileJsonTest, ADeepOrHugeSettingsFileFallsBackToTheDefaults) {
  const nlohmann::json defaults = {{"download", {{"timeoutSeconds", 30}}}};
  // Two ways to be refused: nesting far beyond the limit, and 1e999, which exceeds the largest
  // double of about 1.8e308. The second is well-formed and names a real setting, yet it must not
  // replace the default of 30.
  for (const std::string& text : {Nested(100000), std::string(R"({"download": {"timeoutSeconds": 1e999}})")}) {
    ASSERT_TRUE(engine::AtomicFile::Replace(File("config.json"), text));
    engine::LogCapture log;
    engine::Settings::Load(defaults, File("config.json"));
    // One error per file, counted by a capture made anew in each round.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(engine::Settings::GetNumber("download.timeoutSeconds"), 30);
  }
}

}  // namespace
