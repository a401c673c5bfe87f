/*
 * Feeds score texts to ParseSongScore and checks both outcomes: a filled score, or an empty result
 * with the reason in `error`. The broken texts come from one valid score with a single piece
 * replaced, so each refusal has one cause.
 */
#include <gtest/gtest.h>

#include "SongScore.h"
#include "TestScores.h"

namespace {

using songcomposer::ParseSongScore;

TEST(SongScoreTest, ReadsAFullScore) {
  std::string error;
  auto score = ParseSongScore(songtest::ShortScore("hard", 42), error);
  ASSERT_TRUE(score) << error;
  EXPECT_EQ(score->id, 9001);
  // Keys count semitones up from C, so the D of this score is 2.
  EXPECT_EQ(score->key, 2);
  EXPECT_EQ(score->seed, 42u);
  EXPECT_EQ(score->difficulty, songcomposer::Difficulty::Hard);
  EXPECT_EQ(score->sections.size(), 4u);
  EXPECT_TRUE(score->chords.enabled);
  EXPECT_FALSE(score->pad.enabled);
  EXPECT_EQ(score->bass.style, "pop");
}

// Each broken score is refused with one line that names what is wrong.
TEST(SongScoreTest, RefusesBrokenScoresWithAClearReason) {
  struct Case {
    std::string from, to, expected;
  };
  const Case cases[] = {
      {R"("tempo": 132)", R"("tempo": 900)", "\"tempo\" must be a number from 50"},
      {R"("key": "D")", R"("key": "H")", "unknown key \"H\""},
      {R"("scale": "major")", R"("scale": "blues")", "unknown scale \"blues\""},
      {R"("I", "vi", "IV", "V")", R"("I", "IX", "IV")", "progression \"a\" has an unknown chord \"IX\""},
      {R"("progression": "b")", R"("progression": "zz")", "section 3: unknown progression \"zz\""},
      {R"("lead": {"program": 0})", R"("lead": {"program": 130})",
       "instrument \"lead\": \"program\" must be an integer from 0 to 127"},
      {R"("drums": "pop")", R"("drums": "polka")", "unknown drum style \"polka\""},
      {R"("style": "eighths")", R"("style": "yodel")", "instrument \"chords\": unknown style \"yodel\""},
      {R"("melody": "busy")", R"("melody": "wild")", "section 3: \"melody\" must be"},
      {R"("difficulty": "normal")", R"("difficulty": "insane")", "\"difficulty\" must be"},
      {R"("title": "Test Tune",)", "", "missing \"title\""},
      {R"("bars": 4, "progression": "a")", R"("bars": 0, "progression": "a")", "section 2: \"bars\" must be"},
  };
  // Each case starts from a fresh copy and changes only the first match of `from`.
  for (const Case& c : cases) {
    std::string text = songtest::ShortScore();
    auto at = text.find(c.from);
    // `from` must match the helper's text to the letter, spaces included. If that text is
    // reworded, the test stops here, before `replace` would throw on npos.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    std::string error;
    EXPECT_FALSE(ParseSongScore(text, error)) << c.to;
    // Position 0 means the message has to begin with the expected text; what follows, such as the
    // upper tempo limit, is left open.
    EXPECT_EQ(error.find(c.expected), 0u) << "got: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  std::string error;
  // Text cut off in mid-object gets this fixed message, compared in full.
  EXPECT_FALSE(ParseSongScore("{\"id\": 1,", error));
  EXPECT_EQ(error, "not valid JSON");
}

}  // namespace
