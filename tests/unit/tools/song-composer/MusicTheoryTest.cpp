#include <gtest/gtest.h>

#include "Composition.h"
#include "MusicTheory.h"

namespace {

using namespace songcomposer;

// Numerals share letters (I, II, III, IV, V, VI, VII): each must be told apart, and the case gives the quality.
TEST(MusicTheoryTest, ChordSymbolsGiveRootAndQuality) {
  struct Case {
    const char* symbol;
    int root;
    std::vector<int> intervals;
  };
  const Case cases[] = {
      {"I", 0, {0, 4, 7}},      {"ii", 2, {0, 3, 7}},         {"iii7", 4, {0, 3, 7, 10}}, {"IV", 5, {0, 4, 7}},
      {"V7", 7, {0, 4, 7, 10}}, {"vi", 9, {0, 3, 7}},         {"VII", 11, {0, 4, 7}},     {"viidim", 11, {0, 3, 6}},
      {"bVI", 8, {0, 4, 7}},    {"bVII", 10, {0, 4, 7}},      {"bIII", 3, {0, 4, 7}},     {"Imaj7", 0, {0, 4, 7, 11}},
      {"Vsus4", 7, {0, 5, 7}},  {"iiadd9", 2, {0, 3, 7, 14}}, {"#iv", 6, {0, 3, 7}},
  };
  for (const Case& c : cases) {
    auto chord = ParseChordSymbol(c.symbol);
    ASSERT_TRUE(chord) << c.symbol;
    EXPECT_EQ(chord->root, c.root) << c.symbol;
    EXPECT_EQ(chord->intervals, c.intervals) << c.symbol;
  }
  for (const char* bad : {"", "X", "Iv", "VIII7", "V9", "bb"}) EXPECT_FALSE(ParseChordSymbol(bad)) << bad;
}

TEST(MusicTheoryTest, KeysAndScales) {
  EXPECT_EQ(ParseKeyName("C"), 0);
  EXPECT_EQ(ParseKeyName("F#"), 6);
  EXPECT_EQ(ParseKeyName("Bb"), 10);
  EXPECT_EQ(ParseKeyName("Cb"), 11);
  EXPECT_FALSE(ParseKeyName("H"));
  EXPECT_TRUE(InScale(69, 9, ScaleSteps("minor")));   // A in A minor
  EXPECT_FALSE(InScale(68, 9, ScaleSteps("minor")));  // G# is not
  EXPECT_TRUE(InScale(68, 9, ScaleSteps("harmonicMinor")));
}

// Swing moves only the off-beat eighths: beats stay put, the "and" goes to two thirds of the beat.
TEST(MusicTheoryTest, SwingMovesOnlyTheOffBeats) {
  TimeGrid straight(120, 0.0), swung(120, 1.0);
  EXPECT_DOUBLE_EQ(straight.Seconds(1.5), 0.75);
  EXPECT_DOUBLE_EQ(swung.Seconds(3.0), 1.5);
  EXPECT_NEAR(swung.Seconds(1.5), 0.5 + 0.5 * 2.0 / 3.0, 1e-12);
  EXPECT_LT(swung.Seconds(1.75), swung.Seconds(2.0));
}

}  // namespace
