#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "Composer.h"
#include "SongCheck.h"
#include "SongScore.h"

namespace {

namespace fs = std::filesystem;
using namespace songcomposer;

struct ShippedScore {
  SongScore score;
  Composition composition;
};

// Every shipped score, composed (no audio: a few milliseconds each).
const std::vector<ShippedScore>& Shipped() {
  static const std::vector<ShippedScore> songs = [] {
    std::vector<fs::path> paths;
    for (const auto& e : fs::directory_iterator(SONG_COMPOSER_SCORES_DIR)) {
      if (e.path().extension() == ".json") paths.push_back(e.path());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<ShippedScore> out;
    for (const fs::path& p : paths) {
      std::string error;
      auto score = ParseSongScore(songtest::ReadFile(p.string()), error);
      EXPECT_TRUE(score) << p << ": " << error;
      if (score) out.push_back({*score, Compose(*score)});
    }
    return out;
  }();
  return songs;
}

// The onsets of each bar of the melody as a text ("0 4 6 8"), bar by bar; the closing note is left out.
std::vector<std::string> BarRhythms(const ShippedScore& s) {
  const double barBeats = MeterOf(s.score).BeatsPerBar();
  std::map<int, std::vector<int>> bars;
  for (size_t i = 0; i + 1 < s.composition.melody.size(); ++i) {
    const MelodyNote& m = s.composition.melody[i];
    int bar = static_cast<int>(std::floor(m.beat / barBeats + 1e-9));
    bars[bar].push_back(static_cast<int>(std::lround((m.beat - bar * barBeats) * 4.0)));
  }
  std::vector<std::string> out;
  for (const auto& [bar, steps] : bars) {
    std::ostringstream text;
    text << s.score.meter << ":";
    for (int step : steps) text << " " << step;
    out.push_back(text.str());
  }
  return out;
}

// No two songs share more than a third of their one-bar melody rhythms (of the smaller set of the two).
TEST(SongSetTest, NoTwoSongsShareMoreThanAThirdOfTheirBarRhythms) {
  const auto& songs = Shipped();
  std::vector<std::set<std::string>> rhythms;
  for (const auto& s : songs) {
    auto bars = BarRhythms(s);
    rhythms.emplace_back(bars.begin(), bars.end());
  }
  double worst = 0;
  std::string worstPair;
  for (size_t a = 0; a < songs.size(); ++a) {
    EXPECT_GE(rhythms[a].size(), 6u) << "song " << songs[a].score.id;
    for (size_t b = a + 1; b < songs.size(); ++b) {
      std::vector<std::string> common;
      std::set_intersection(rhythms[a].begin(), rhythms[a].end(), rhythms[b].begin(), rhythms[b].end(),
                            std::back_inserter(common));
      double share = static_cast<double>(common.size()) /
                     static_cast<double>(std::max<size_t>(1, std::min(rhythms[a].size(), rhythms[b].size())));
      EXPECT_LE(share, 1.0 / 3.0) << "songs " << songs[a].score.id << " and " << songs[b].score.id << " share "
                                  << common.size() << " bar rhythms";
      if (share > worst) {
        worst = share;
        worstPair = std::to_string(songs[a].score.id) + " and " + std::to_string(songs[b].score.id);
      }
    }
  }
  std::set<std::string> all;
  for (const auto& r : rhythms) all.insert(r.begin(), r.end());
  std::cout << all.size() << " distinct bar rhythms in " << songs.size() << " songs; most shared: " << worstPair << ", "
            << worst * 100 << " %\n";
}

// Each song has a hook that returns: the first bar of its first hook section, its rhythm and the rise and fall of
// its steps, comes back at least twice more.
TEST(SongSetTest, EverySongHasAReturningHook) {
  for (const auto& s : Shipped()) {
    SCOPED_TRACE("song " + std::to_string(s.score.id));
    const double barBeats = MeterOf(s.score).BeatsPerBar();
    std::map<int, std::vector<const MelodyNote*>> bars;
    for (size_t i = 0; i + 1 < s.composition.melody.size(); ++i) {
      const MelodyNote& m = s.composition.melody[i];
      bars[static_cast<int>(std::floor(m.beat / barBeats + 1e-9))].push_back(&m);
    }
    auto shape = [&](const std::vector<const MelodyNote*>& notes, int bar) {  // onsets and up / down / same
      std::ostringstream text;
      for (size_t i = 0; i < notes.size(); ++i) {
        text << std::lround((notes[i]->beat - bar * barBeats) * 4.0);
        if (i > 0) text << "=+-"[(notes[i]->key > notes[i - 1]->key) + 2 * (notes[i]->key < notes[i - 1]->key)];
        text << " ";
      }
      return text.str();
    };
    int hookBar = -1;
    for (size_t sec = 0; sec < s.score.sections.size() && hookBar < 0; ++sec) {
      if (s.score.sections[sec].hook) {
        hookBar = static_cast<int>(std::lround(s.composition.sections[sec].startBeat / barBeats));
      }
    }
    ASSERT_GE(hookBar, 0) << "no hook section";
    std::string hook = shape(bars[hookBar], hookBar);
    int returns = 0;
    for (const auto& [bar, notes] : bars) returns += bar != hookBar && shape(notes, bar) == hook;
    EXPECT_GE(returns, 2) << hook;
  }
}

// The song set as the game lists it: every score is a row of the song table under its own title, with its own
// cover in the song icon folder; at least twenty songs in as many styles, felt tempos of 70 to 180 beats per
// minute, and at least four hard and four expert ones.
TEST(SongSetTest, EveryScoreIsListedWithItsTitleAndCover) {
  const fs::path assets = fs::path(SONG_COMPOSER_SCORES_DIR).parent_path();
  std::map<int, std::vector<std::string>> rows;
  std::istringstream table(songtest::ReadFile((assets / "CSV" / "song_list.csv").string()));
  std::string line;
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    if (line.back() == ',') cells.push_back("");
    ASSERT_EQ(cells.size(), 8u) << line;
    rows[std::stoi(cells[0])] = cells;
  }
  const auto& songs = Shipped();
  EXPECT_GE(songs.size(), 20u);
  EXPECT_EQ(rows.size(), songs.size());
  std::set<std::string> styles;
  std::map<std::string, int> perDifficulty;
  for (const auto& s : songs) {
    SCOPED_TRACE("song " + std::to_string(s.score.id));
    ASSERT_TRUE(rows.count(s.score.id));
    const auto& row = rows[s.score.id];
    EXPECT_EQ(row[1], s.score.title);
    EXPECT_TRUE(fs::exists(assets / "Sprites" / "SongIcon" / (row[2] + ".svg"))) << row[2];
    EXPECT_EQ(row[7], s.score.difficulty == Difficulty::Normal ? "" : DifficultyName(s.score.difficulty));
    double felt = s.score.meter == "6/8" ? s.score.tempo / 1.5 : s.score.tempo;
    EXPECT_GE(felt, 70.0);
    EXPECT_LE(felt, 180.0);
    EXPECT_FALSE(s.score.style.empty());
    EXPECT_TRUE(styles.insert(s.score.style).second) << "a second " << s.score.style << " song";
    ++perDifficulty[DifficultyName(s.score.difficulty)];
  }
  EXPECT_GE(perDifficulty["hard"], 4);
  EXPECT_GE(perDifficulty["expert"], 4);
}

}  // namespace
