// The tempo of a recording from its onsets: exact on synthetic grids (plain, swung, off-beat) and within 1 % on
// every shipped song, whose score says its tempo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "charts/AudioFeatures.h"
#include "charts/TempoGrid.h"
#include "support/TestTempFolder.h"

namespace pawbeat::charts {
namespace {

TEST(TempoGridTest, SyntheticGridsGiveTheirTempo) {
  struct Case {
    const char* what;
    double bpm;
    double firstBeat;
    std::vector<double> offsets;  // onsets within each beat, in beats
  } cases[] = {
      {"quarters", 120, 0.10, {0}},
      {"swung eighths", 96, 0.30, {0, 0.66}},
      {"off-beat melody over a kick", 140, 0.05, {0, 0.5, 0.75}},
      {"slow sixteenths", 72, 0.50, {0, 0.25, 0.5, 0.75}},
  };
  std::mt19937 jitter(7);
  std::normal_distribution<double> ms(0, 0.004);
  for (const Case& c : cases) {
    const double period = 60 / c.bpm;
    std::vector<double> onsets, beats;
    for (int k = 0; k < 160; ++k) {
      const double beat = c.firstBeat + k * period;
      // aubio's tracker: the right beats at a period rounded to 512-sample hops.
      beats.push_back(k * std::round(period / (512.0 / 44100)) * (512.0 / 44100));
      for (double offset : c.offsets) onsets.push_back(beat + offset * period + ms(jitter));
    }
    auto grid = FindTempoGrid(beats, onsets);
    ASSERT_TRUE(grid) << c.what;
    EXPECT_NEAR(grid->bpm, c.bpm, c.bpm * 0.002) << c.what;
    // Every onset position is a candidate beat; with one onset a beat, only one.
    if (c.offsets.size() == 1) {
      EXPECT_NEAR(grid->firstBeat, c.firstBeat, period / 64 + 0.01) << c.what;
    }
  }
  EXPECT_FALSE(FindTempoGrid({0.5, 1.0}, {0.5, 1.0}));  // too little to tell
}

TEST(TempoGridTest, EveryShippedSongWithinOnePercentOfItsScore) {
  const std::filesystem::path scores = SONG_COMPOSER_SCORES_DIR;
  const std::filesystem::path assets = SONG_COMPOSER_ASSETS_DIR;
  int songs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(scores)) {
    if (entry.path().extension() != ".json") continue;
    const nlohmann::json score = nlohmann::json::parse(std::ifstream(entry.path()));
    const std::string id = entry.path().stem().string();
    std::string error;
    auto features = AnalyseMp3File((assets / "mp3" / (id + ".mp3")).string(), error);
    ASSERT_TRUE(features) << id << ": " << error;
    auto grid = FindTempoGrid(features->beats, features->onsets);
    ASSERT_TRUE(grid) << id;
    const double tempo = score.at("tempo").get<double>();
    EXPECT_NEAR(grid->bpm, tempo, tempo * 0.01) << id;
    ++songs;
  }
  EXPECT_GE(songs, 12);
}

TEST(AudioFeaturesTest, AFileThatIsNoMp3IsRefused) {
  const std::string path = pawbeat::testsupport::TestTempPath("pawbeat-not-audio.mp3").string();
  std::ofstream(path) << "id,time,pos_x,type,other\nthis is a text file\n";
  std::string error;
  EXPECT_FALSE(AnalyseMp3File(path, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(AnalyseMp3File("/nonexistent/song.mp3", error));
  EXPECT_EQ(error, "cannot read the file");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace pawbeat::charts
