/*
 * Turns score texts into beat maps and checks that the result is repeatable, playable and in time
 * with the music. Each test parses a score, composes it and passes the composition to BuildBeatMap
 * with a difficulty and a seed. The rows are then checked directly, through the rule checker, or
 * as CSV text. Nothing is kept between tests.
 */
#include <gtest/gtest.h>

#include <map>

#include "BeatMap.h"
#include "Composer.h"
#include "SongCheck.h"
#include "TestScores.h"

namespace {

using namespace songcomposer;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A score that fails
// to parse is reported here, and the test carries on with an empty composition.
Composition ComposeText(const std::string& text) {
  std::string error;
  auto score = ParseSongScore(text, error);
  EXPECT_TRUE(score) << error;
  return score ? Compose(*score) : Composition{};
}

std::map<std::string, int> CountCodes(const std::vector<BeatRow>& rows) {
  std::map<std::string, int> counts;
  for (const BeatRow& r : rows) ++counts[r.type];
  return counts;
}

// Both maps start again from the text, so a difference arising in parsing, composing or building
// would show. The third map changes the seed in the score and in the builder call alike.
TEST(BeatMapTest, SameScoreGivesTheSameMap) {
  auto first = BeatMapCsv(BuildBeatMap(ComposeText(songtest::ShortScore()), Difficulty::Normal, 7));
  auto second = BeatMapCsv(BuildBeatMap(ComposeText(songtest::ShortScore()), Difficulty::Normal, 7));
  EXPECT_EQ(first, second);
  auto otherSeed = BeatMapCsv(BuildBeatMap(ComposeText(songtest::ShortScore("normal", 8)), Difficulty::Normal, 8));
  EXPECT_NE(first, otherSeed);
}

TEST(BeatMapTest, EveryDifficultyFollowsTheTrackRules) {
  for (Difficulty d : {Difficulty::Normal, Difficulty::Hard, Difficulty::Expert}) {
    for (const std::string& text : {songtest::ShortScore(), songtest::BusyScore("")}) {
      // The difficulty is an argument of its own, so the same text can be built at all three
      // levels.
      auto rows = BuildBeatMap(ComposeText(text), d, 3);
      auto problems = songtest::CheckBeatMapRules(rows);
      EXPECT_TRUE(problems.empty()) << DifficultyName(d) << ": " << problems.front();
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(rows.front().time, 0.0);
      EXPECT_EQ(rows.front().type, "c1");
    }
  }
}

// The CSV text is what the game reads: header, five cells, and it reads back to the same rows.
TEST(BeatMapTest, CsvReadsBackToTheSameRows) {
  auto rows = BuildBeatMap(ComposeText(songtest::ShortScore()), Difficulty::Hard, 7);
  std::string error;
  auto back = songtest::ParseBeatMapCsv(BeatMapCsv(rows), error);
  ASSERT_TRUE(error.empty()) << error;
  // Must hold before the loop, which indexes both lists with one counter.
  ASSERT_EQ(back.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(back[i].type, rows[i].type);
    // The tolerance is far below a millisecond, so rows must already hold values that the CSV
    // digits can express.
    EXPECT_NEAR(back[i].time, rows[i].time, 1e-9);
    EXPECT_NEAR(back[i].posX, rows[i].posX, 1e-9);
    EXPECT_EQ(back[i].other, rows[i].other);
  }
}

TEST(BeatMapTest, MapUsesEveryKindOfTile) {
  auto counts = CountCodes(BuildBeatMap(ComposeText(songtest::BusyScore("hard")), Difficulty::Hard, 5));
  // Indexing the map gives 0 for an absent code, so a missing tile kind fails under its own name.
  for (const char* code : {"c1", "c2", "c3", "c4", "c5", "d1", "d2", "d3", "e1", "e2", "e3"}) {
    EXPECT_GT(counts[code], 0) << code;
  }
  EXPECT_EQ(counts["d1"], counts["d2"]);
  EXPECT_EQ(counts["e1"], counts["e2"]);
  EXPECT_EQ(counts["c3"], 3);  // one colour change per new section
}

TEST(BeatMapTest, DensityGrowsWithDifficulty) {
  // One composition serves all three levels, so only the difficulty can change the count.
  Composition c = ComposeText(songtest::BusyScore(""));
  auto landings = [&](Difficulty d) { return songtest::HeardTimes(BuildBeatMap(c, d, 1)).size(); };
  size_t normal = landings(Difficulty::Normal), hard = landings(Difficulty::Hard),
         expert = landings(Difficulty::Expert);
  double seconds = c.LengthSeconds();
  EXPECT_LT(normal, hard);
  EXPECT_LT(hard, expert);
  // Landings per second: a 60 s song on normal needs more than 60 and fewer than 156.
  EXPECT_GT(normal / seconds, 1.0);
  EXPECT_LT(normal / seconds, 2.6);
}

// Slide points sit on the run's notes; lateral positions follow the melody, so a rising run moves one way.
TEST(BeatMapTest, SlidePointsFollowTheRun) {
  Composition c = ComposeText(songtest::ShortScore());
  auto rows = BuildBeatMap(c, Difficulty::Normal, 7);
  std::vector<double> runOnsets;
  for (const MelodyNote& m : c.melody) {
    // Notes with a negative `run` are left out; the others have their beat converted to seconds to
    // match the row times.
    if (m.run >= 0) runOnsets.push_back(c.grid.Seconds(m.beat));
  }
  int points = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].type != "e3") continue;
    ++points;
    bool onNote = false;
    // One run note within 1 ms is enough, whichever run it belongs to.
    for (double t : runOnsets) onNote = onNote || std::abs(t - rows[i].time) < 0.001;
    EXPECT_TRUE(onNote) << "row " << rows[i].id;
  }
  // Without this, a map with no e3 rows would pass the loop unchecked.
  EXPECT_GE(points, 4);
}

}  // namespace
