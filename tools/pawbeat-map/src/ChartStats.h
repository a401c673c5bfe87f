#pragma once
// How much steering a chart asks for, measured on the track the game builds from it: what a cat that never
// leaves the middle would land, how far and how fast the ball has to move from hop to hop.

#include <string>
#include <vector>

namespace pawbeat {
class BlockManager;
}

namespace pawbeatmap {

struct ChartStats {
  int tiles = 0;              // landings, the start tile excluded
  double stillPerfect = 0;    // share of them a cat at x = 0 lands perfectly
  int outOfReachShort = 0;    // short tiles a cat at x = 0 does not touch at all
  int outOfReach = 0;         // every tile it does not touch (long tiles are narrower)
  double meanStep = 0;        // mean sideways distance per hop, from where the ball leaves to the tile's centre
  double firstThirdStep = 0;  // the same over the first and the last third of the song
  double lastThirdStep = 0;
  double p95NeededSpeed = 0;  // sideways speed a perfect landing needs (units per second), 95th percentile
  double maxNeededSpeed = 0;
  double landingsPerSecond = 0;
  // The build-up through the song: mean needed sideways speed and landings per second over its first and last
  // third (by time).
  double firstThirdSpeed = 0, lastThirdSpeed = 0;
  double firstThirdRate = 0, lastThirdRate = 0;
  int openingTiles = 0;        // landings in the first kOpeningSeconds
  int openingOffMiddle = 0;    // of them, beyond a still cat's perfect landing
  double openingMaxSpeed = 0;  // the most sideways speed they need
};

// The opening that teaches steering.
constexpr float kOpeningSeconds = 10.0f;

// The figures of the track `track` holds now (built by LoadBeatMap).
ChartStats MeasureChart(pawbeat::BlockManager& track);

struct SongChart {
  int id = 0;
  std::string label;  // "normal", "hard" or "expert"
  ChartStats stats;
};

// Builds the track of every song of the song table in `assets` (its CSV/song_list and Config/SongConfig maps) and
// measures it; songs without a map are left out. Error lines go to `errors`.
std::vector<SongChart> MeasureShippedCharts(const std::string& assets, std::vector<std::string>& errors);

}  // namespace pawbeatmap
