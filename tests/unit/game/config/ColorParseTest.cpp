/*
 * Checks the HTML colour parser against the forms it takes and the texts it refuses, and the
 * logging variant that answers white instead of nothing. Both tests walk a table of texts under a
 * SCOPED_TRACE, so a failure names the text.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/config/ColorParse.h"

namespace pawbeat {
namespace {

TEST(ColorParse, AcceptsTheFourHtmlForms) {
  struct Case {
    const char* text;
    glm::vec4 expected;
  };
  const Case cases[] = {
      {"#f80", {1.0f, 136 / 255.0f, 0.0f, 1.0f}},    {"#f808", {1.0f, 136 / 255.0f, 0.0f, 136 / 255.0f}},
      {"#FF8800", {1.0f, 136 / 255.0f, 0.0f, 1.0f}}, {"#ff880080", {1.0f, 136 / 255.0f, 0.0f, 128 / 255.0f}},
      {" #000000\r", {0.0f, 0.0f, 0.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto color = ParseHtmlColor(c.text);
    ASSERT_TRUE(color.has_value());
    // The comparison is exact, so the expected channels are written as n / 255.0f: the short digit
    // 8 doubles to 88, which is 136 of 255.
    EXPECT_EQ(*color, c.expected);
  }
}

TEST(ColorParse, RefusesAnythingElseAndTheLoggingFormGivesWhite) {
  for (const char* text : {"", "#", "ff8800", "#ff88800", "#ff880", "#ff8800801", "#gg8800", "red", "#ff 880"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseHtmlColor(text).has_value());
  }
  engine::Log::SetEcho(false);
  engine::LogCapture log;
  EXPECT_EQ(ParseHtmlColorOrWhite("#12345"), glm::vec4(1.0f));
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"config: the colour is not a colour code, white is used: \"#12345\""});
  engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace pawbeat
