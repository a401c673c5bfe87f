// Whether a held key can steer the ball onto every tile of every shipped chart in time: from the tile (or the end
// of the long or slide tile) the ball leaves, a key held from rest must cover the sideways distance to the next
// one within the hop. The charts are the ones the build packages.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/gameplay/KeySteering.h"

namespace pawbeat::testing {
namespace {

struct Landing {
  std::string id;
  double time;
  double x;
  std::string code;
};

// The places the ball must be, in time order: tiles, long and slide tile ends, slide points (d3 vibration points
// sit on the long tile, where the ball already is).
std::vector<Landing> ReadChart(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);  // header
  std::vector<Landing> landings;
  while (std::getline(in, line)) {
    std::stringstream cells(line);
    std::string id, time, x, code;
    if (!std::getline(cells, id, ',') || !std::getline(cells, time, ',') || !std::getline(cells, x, ',') ||
        !std::getline(cells, code, ',')) {
      continue;
    }
    if (code == "d3") continue;
    landings.push_back({id, std::stod(time), std::stod(x), code});
  }
  return landings;
}

TEST(KeySteeringTest, AHeldKeyReachesEveryTileOfEveryShippedChartInTime) {
  const std::filesystem::path charts = std::filesystem::path(SONG_COMPOSER_ASSETS_DIR) / "Config" / "SongConfig";
  int checked = 0;
  double largestShare = 0.0;  // of what the key can reach in the hop
  std::string tightestAt;
  for (const auto& entry : std::filesystem::directory_iterator(charts)) {
    if (entry.path().extension() != ".csv") continue;
    const std::vector<Landing> landings = ReadChart(entry.path());
    ASSERT_GT(landings.size(), 9u) << entry.path();
    for (size_t i = 1; i < landings.size(); ++i) {
      const Landing& from = landings[i - 1];
      const Landing& to = landings[i];
      const double hop = to.time - from.time;
      const double distance = std::fabs(to.x - from.x);
      const double spare = KeySteering::HeldDistance(static_cast<float>(hop)) - distance;
      EXPECT_GE(spare, 0.0) << entry.path().filename() << " id " << to.id << ": " << distance << " in " << hop << " s";
      const double share = hop > 0.0 ? distance / KeySteering::HeldDistance(static_cast<float>(hop)) : 0.0;
      if (share > largestShare) {
        largestShare = share;
        tightestAt = entry.path().filename().string() + " id " + to.id;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
  std::cout << "tightest move uses " << largestShare * 100.0 << " % of a held key's reach, at " << tightestAt << "\n";
}

}  // namespace
}  // namespace pawbeat::testing
