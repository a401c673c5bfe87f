// String tables: the shown language's text with English behind it (one log line per missing key), placeholders,
// the locale and the settings choice, template keys ("@key"), keyed labels that follow a language switch, and
// English messages shown in the player's language.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/base/Strings.h"
#include "engine/ui/Text.h"

namespace {

using engine::Strings;

// Root folder and string tables are static state shared by the whole test program, so the fixture
// saves the old root and puts it back. A test that ends in zh-Hans would otherwise hand that
// language to the next one.
class StringsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(PAWBEAT_TEST_FIXTURES "/strings");
    Strings::Reset();
  }
  void TearDown() override {
    engine::Resources::SetRoot(previousRoot_);
    Strings::Reset();
  }
  // Keeps just the wording of the captured lines, so comparing the result checks their text, order
  // and number together.
  static std::vector<std::string> Texts(const engine::LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.text);
    return lines;
  }
  std::string previousRoot_;
};

TEST_F(StringsTest, ShownLanguageWithEnglishBehindItAndOneLinePerMissingKey) {
  engine::LogCapture log;
  EXPECT_EQ(Strings::Language(), "en");
  EXPECT_EQ(Strings::Get("a.hello"), "Hello {name}");
  Strings::SetLanguage("zh-Hans");
  EXPECT_EQ(Strings::Language(), "zh-Hans");
  EXPECT_EQ(Strings::Get("a.hello"), "你好 {name}");
  // zh-Hans lacks this key, so the English text comes back and one line is logged. The repeated
  // call must return the same text without a second line.
  EXPECT_EQ(Strings::Get("a.only_en"), "Only English");
  EXPECT_EQ(Strings::Get("a.only_en"), "Only English");
  // With no text in either table the key itself is the result. The log then names en, the last
  // table tried, rather than zh-Hans.
  EXPECT_EQ(Strings::Get("a.nowhere"), "a.nowhere");
  EXPECT_EQ(Strings::Get("a.nowhere"), "a.nowhere");
  EXPECT_EQ(Texts(log),
            (std::vector<std::string>{"strings: no \"a.only_en\" in zh-Hans", "strings: no \"a.nowhere\" in en"}));
}

// Two ways a table can be unusable: its content is not a JSON object, or it does not exist. In
// both cases the language reads en afterwards, not the name that was asked for.
TEST_F(StringsTest, UnusableTablesFallBackToEnglish) {
  engine::LogCapture log;
  Strings::SetLanguage("broken");
  EXPECT_EQ(Strings::Language(), "en");
  Strings::SetLanguage("fr");
  EXPECT_EQ(Strings::Language(), "en");
  EXPECT_EQ(Strings::Get("a.hello"), "Hello {name}");
  EXPECT_EQ(Texts(log),
            (std::vector<std::string>{"strings: Strings/broken is not a JSON object", "strings: no table Strings/fr"}));
}

TEST_F(StringsTest, FormatFillsNamedPlaceholders) {
  Strings::SetLanguage("zh-Hans");
  EXPECT_EQ(Strings::Format("a.hello", {{"name", "猫"}}), "你好 猫");
  // A placeholder without a value stays as written, and a value without a placeholder is ignored.
  EXPECT_EQ(Strings::Format("a.hello", {{"other", "x"}}), "你好 {name}");
  engine::Resources::SetRoot(PAWBEAT_TEST_FIXTURES "/none");  // a root without tables: the key itself
  engine::LogCapture log;
  // Because a missing key comes back as its own text, the pattern can be passed in place of a key.
  // Adjacent placeholders are both filled, and the unclosed brace at the end is copied unchanged.
  EXPECT_EQ(Strings::Format("{a}{b} {a", {{"a", "1"}, {"b", "2"}}), "12 {a");
}

// The cases fix the precedence: LANGUAGE beats LC_ALL, and LC_ALL and LC_MESSAGES each beat LANG.
// An empty LANGUAGE counts as unset. The region does not matter for Chinese, so zh_TW and zh_SG
// also give zh-Hans, while de_DE and C end at en.
TEST_F(StringsTest, LocaleAndChoice) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* language;
  };
  const Case cases[] = {
      {{}, "en"},
      {{{"LANG", "zh_CN.UTF-8"}}, "zh-Hans"},
      {{{"LANG", "zh_TW.UTF-8"}}, "zh-Hans"},
      {{{"LANG", "de_DE.UTF-8"}}, "en"},
      {{{"LANG", "C.UTF-8"}}, "en"},
      {{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, "en"},
      {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "zh_CN.UTF-8"}}, "zh-Hans"},
      {{{"LC_ALL", "en_US.UTF-8"}, {"LANGUAGE", "zh_CN:en"}}, "zh-Hans"},
      {{{"LANGUAGE", ""}, {"LANG", "zh_SG"}}, "zh-Hans"},
  };
  for (const Case& c : cases) {
    // Static, so that the lambda can read it without a capture. It is assigned apart from its
    // declaration because a static initialiser runs once and would leave later cases reading the
    // first map.
    static const std::map<std::string, std::string>* env;
    env = &c.env;
    const Strings::Getenv getenv = [](const char* name) -> const char* {
      auto it = env->find(name);
      // Like std::getenv, an unset variable gives null, which keeps it distinct from one set to an
      // empty string.
      return it == env->end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(Strings::LocaleLanguage(getenv), c.language) << (c.env.empty() ? "" : c.env.begin()->second);
    // Both "auto" and an empty setting defer to the locale; a named language overrides it.
    EXPECT_EQ(Strings::ResolveChoice("auto", getenv), c.language);
    EXPECT_EQ(Strings::ResolveChoice("", getenv), c.language);
    EXPECT_EQ(Strings::ResolveChoice("en", getenv), "en");
    EXPECT_EQ(Strings::ResolveChoice("zh-Hans", getenv), "zh-Hans");
  }
  engine::LogCapture log;
  EXPECT_EQ(Strings::ResolveChoice("klingon"), "en");
  EXPECT_EQ(Texts(log), std::vector<std::string>{"strings: unknown language \"klingon\"; using en"});
}

TEST_F(StringsTest, TemplateTextsAndKeyedLabels) {
  EXPECT_EQ(Strings::KeyOf("@a.hello"), "a.hello");
  // A doubled @ escapes a literal one, so there is no key here, and Resolve strips one of the two.
  EXPECT_EQ(Strings::KeyOf("@@handle"), "");
  EXPECT_EQ(Strings::KeyOf("PLAY"), "");
  EXPECT_EQ(Strings::Resolve("@a.hello"), "Hello {name}");
  EXPECT_EQ(Strings::Resolve("@@handle"), "@handle");
  // A lone @ has no key after it and is kept as plain text.
  EXPECT_EQ(Strings::Resolve("@"), "@");
  EXPECT_EQ(Strings::Resolve("PLAY"), "PLAY");

  engine::Text keyed, literal;
  std::string error;
  ASSERT_TRUE(keyed.ReadFields(nlohmann::json{{"text", "@a.hello"}}, error)) << error;
  ASSERT_TRUE(literal.ReadFields(nlohmann::json{{"text", "@@a.hello"}}, error)) << error;
  EXPECT_EQ(keyed.Key(), "a.hello");
  EXPECT_EQ(keyed.GetText(), "Hello {name}");
  EXPECT_EQ(literal.GetText(), "@a.hello");
  Strings::SetLanguage("zh-Hans");
  EXPECT_EQ(keyed.GetText(), "你好 {name}");
  // The unescaped text looks like a key by now, yet the language switch must not look it up.
  EXPECT_EQ(literal.GetText(), "@a.hello");
  // A text the code writes drops the key: the next switch leaves it alone.
  keyed.SetText("42");
  Strings::SetLanguage("en");
  EXPECT_EQ(keyed.GetText(), "42");
  EXPECT_EQ(keyed.Key(), "");
}

TEST_F(StringsTest, EnglishMessagesShowInTheShownLanguage) {
  EXPECT_EQ(Strings::LocalizeMessage("The disk is full."), "The disk is full.");
  Strings::SetLanguage("zh-Hans");
  EXPECT_EQ(Strings::LocalizeMessage("The disk is full."), "磁盘已满。");
  // The path is a variable part of the message: it is taken from the English text and set into the
  // translated one.
  EXPECT_EQ(Strings::LocalizeMessage("Cannot save in /home/cat/data, sorry."), "无法保存到 /home/cat/data。");
  // With nothing where the path belongs the pattern does not match, so the message stays in
  // English.
  EXPECT_EQ(Strings::LocalizeMessage("Cannot save in , sorry."), "Cannot save in , sorry.");
  EXPECT_EQ(Strings::LocalizeMessage("Only English"), "Only English");  // not a message key
  EXPECT_EQ(Strings::LocalizeMessage("Something new"), "Something new");
}

TEST_F(StringsTest, AnotherResourceFolderReadsItsOwnTables) {
  Strings::SetLanguage("zh-Hans");
  engine::Text keyed;
  keyed.SetKey("a.hello");
  EXPECT_EQ(keyed.GetText(), "你好 {name}");
  engine::LogCapture log;
  engine::Resources::SetRoot(PAWBEAT_TEST_FIXTURES "/none");
  // The label was not touched after the root changed, so it must notice the change itself. With no
  // tables there, it shows its key and the language drops back to en.
  EXPECT_EQ(keyed.GetText(), "a.hello");
  EXPECT_EQ(Strings::Language(), "en");
}

}  // namespace
