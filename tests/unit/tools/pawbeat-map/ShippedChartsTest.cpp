#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "ChartStats.h"
#include "game/gameplay/SteeringReach.h"

namespace {

namespace fs = std::filesystem;
using pawbeatmap::SongChart;

// Most of a label's tiles a cat that never leaves the middle may land perfectly.
const std::map<std::string, double> kStillShareLimit = {{"normal", 0.60}, {"hard", 0.40}, {"expert", 0.25}};
const std::map<std::string, int> kLabelRank = {{"normal", 0}, {"hard", 1}, {"expert", 2}};

std::vector<SongChart> ShippedCharts() {
  std::vector<std::string> errors;
  auto charts = pawbeatmap::MeasureShippedCharts(PAWBEAT_BUILT_ASSETS, errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  return charts;
}

// Every shipped chart, as the game builds its track: steering decides it. A still cat lands few tiles perfectly
// and cannot even touch some on hard and expert; no hop asks for more sideways speed than a comfortable drag.
TEST(ShippedChartsTest, SteeringDecidesEveryChartAndNoneOutrunsAFinger) {
  const fs::path maps = fs::path(PAWBEAT_BUILT_ASSETS) / "Config" / "SongConfig";
  if (!fs::is_directory(maps)) GTEST_SKIP() << "no packaged beat maps in " << maps;
  auto charts = ShippedCharts();
  int shippedMaps = 0;
  for (const auto& entry : fs::directory_iterator(maps)) shippedMaps += entry.path().extension() == ".csv";
  EXPECT_EQ(static_cast<int>(charts.size()), shippedMaps) << "every shipped map is a song of the song table";

  std::map<std::string, std::pair<double, int>> steps;  // label -> (sum of mean steps, songs)
  for (const SongChart& c : charts) {
    SCOPED_TRACE("song " + std::to_string(c.id) + " (" + c.label + ")");
    ASSERT_TRUE(kStillShareLimit.count(c.label));
    EXPECT_GT(c.stats.tiles, 20);
    EXPECT_LE(c.stats.stillPerfect, kStillShareLimit.at(c.label));
    if (c.label != "normal") {
      EXPECT_GE(c.stats.outOfReachShort, 4);
    }
    EXPECT_LE(c.stats.maxNeededSpeed, pawbeat::reach::kMaxNeededSidewaysSpeed);
    steps[c.label].first += c.stats.meanStep;
    steps[c.label].second += 1;
  }
  // The sideways step per hop rises with the label.
  double previous = 0.0;
  for (const char* label : {"normal", "hard", "expert"}) {
    if (!steps.count(label)) continue;
    double mean = steps[label].first / steps[label].second;
    EXPECT_GT(mean, previous) << label;
    previous = mean;
  }
}

// Songs unlock one after the other down the table: the difficulty never falls back, and the first song's opening
// asks for a few gentle moves off the middle.
TEST(ShippedChartsTest, TheUnlockOrderRisesAndTheFirstSongTeachesSteering) {
  auto charts = ShippedCharts();
  ASSERT_FALSE(charts.empty());
  for (size_t i = 1; i < charts.size(); ++i) {
    EXPECT_LE(kLabelRank.at(charts[i - 1].label), kLabelRank.at(charts[i].label))
        << charts[i - 1].id << " before " << charts[i].id;
  }
  const pawbeatmap::ChartStats& first = charts.front().stats;
  EXPECT_GE(first.openingOffMiddle, 3) << "song " << charts.front().id;
  EXPECT_LE(first.openingMaxSpeed, 1.0) << "song " << charts.front().id;
}

}  // namespace
