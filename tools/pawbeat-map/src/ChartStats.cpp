/*
 * Builds tracks with the game's own BlockManager and derives steering figures from the tiles it
 * placed. MeasureShippedCharts resets the game's global state, points the resources at the given
 * assets, then loads, measures and ends one song after another on the single BlockManager
 * instance. MeasureChart walks a loaded track once, collecting one step, speed and time per
 * landing, and reduces those lists to means, a percentile and per-third figures. Because the game
 * state and resource root are process-wide, a run discards any game state that existed before it.
 */
#include "ChartStats.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/config/CsvDataTools.h"
#include "game/config/SongConfig.h"
#include "game/config/SongList.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameReset.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/SteeringReach.h"

namespace pawbeatmap {
namespace {

namespace fs = std::filesystem;
namespace reach = pawbeat::reach;

constexpr int kMeasureScene = 1;

bool IsLong(pawbeat::BlockType type) {
  return type == pawbeat::BlockType::LongBlock || type == pawbeat::BlockType::SlipLongBlock;
}

// Where the ball leaves a slide tile: at its last slide point (the tile carries the ball there).
float SlideExitX(pawbeat::BlockManager& track, const pawbeat::BlockBase& tile, float fallback) {
  // Picks the point item with the greatest z within the tile's span, with 0.01 of slack at both
  // ends; on equal z the later item wins. A tile without such a point keeps `fallback`.
  float startZ = tile.OriginPos.z, endZ = tile.ZValue, bestZ = -1.0f, x = fallback;
  for (const auto& item : track.ballItemList) {
    if (item->curPoolType != pawbeat::PoolType::PointBlock) continue;
    float z = item->originPos.z;
    if (z < startZ - 0.01f || z > endZ + 0.01f || z < bestZ) continue;
    bestZ = z;
    x = item->originPos.x;
  }
  return x;
}

// Averages the half-open range [from, to); an empty one gives 0, as when a third of two steps
// rounds down to none.
double Mean(const std::vector<double>& v, size_t from, size_t to) {
  if (to <= from) return 0.0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += v[i];
  return sum / static_cast<double>(to - from);
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ChartStats MeasureChart(pawbeat::BlockManager& track) {
  ChartStats s;
  std::vector<double> steps, speeds, times;
  int still = 0;
  // Where and when the ball left the previous tile. The start tile just sets these and is not
  // counted as a landing.
  float fromX = 0.0f, leaveTime = 0.0f;
  for (int i = 0; i < track.BlockLength; ++i) {
    const pawbeat::BlockBase& tile = *track.blocks[static_cast<size_t>(i)];
    const float x = tile.OriginPos.x;
    if (i > 0) {
      float off = std::fabs(x);
      if (off <= reach::kPerfectRadius) ++still;
      // Slide tiles are judged by the ordinary touch radius here, yet IsLong keeps them out of the
      // short count below.
      bool longTile = tile.BlockType == pawbeat::BlockType::LongBlock;
      if (off > (longTile ? reach::kLongTouchRadius : reach::kTouchRadius)) {
        ++s.outOfReach;
        if (!IsLong(tile.BlockType)) ++s.outOfReachShort;
      }
      steps.push_back(std::fabs(x - fromX));
      times.push_back(tile.BlockTime);
      // The time available runs from leaving the last tile: a long tile held from 2.0 to 3.0 s
      // before a landing at 3.5 s leaves 0.5 s, not 1.5 s.
      speeds.push_back(reach::NeededSidewaysSpeed(fromX, x, tile.BlockTime - leaveTime));
      if (tile.BlockTime <= kOpeningSeconds) {
        ++s.openingTiles;
        if (off > reach::kPerfectRadius) ++s.openingOffMiddle;
        s.openingMaxSpeed = std::max(s.openingMaxSpeed, speeds.back());
      }
    }
    fromX = tile.BlockType == pawbeat::BlockType::SlipLongBlock ? SlideExitX(track, tile, x) : x;
    leaveTime = IsLong(tile.BlockType) ? tile.LongEndTime : tile.BlockTime;
  }
  s.tiles = static_cast<int>(steps.size());
  // Everything below divides by the tile count or reads the last element, so a track with no
  // landings returns its zeros here.
  if (s.tiles == 0) return s;
  s.stillPerfect = static_cast<double>(still) / s.tiles;
  s.meanStep = Mean(steps, 0, steps.size());
  // These thirds go by number of hops, unlike the speed and rate thirds: of 10 steps, the first 3
  // and the last 3.
  s.firstThirdStep = Mean(steps, 0, steps.size() / 3);
  s.lastThirdStep = Mean(steps, steps.size() - steps.size() / 3, steps.size());
  std::vector<double> sorted = speeds;
  std::sort(sorted.begin(), sorted.end());
  // Nearest-rank percentile: for 50 speeds, ceil(47.5) - 1 gives index 47; for a single speed,
  // index 0.
  s.p95NeededSpeed = sorted[std::min(sorted.size() - 1, static_cast<size_t>(std::ceil(0.95 * sorted.size())) - 1)];
  s.maxNeededSpeed = sorted.back();
  const double length = track.blocks.back()->BlockTime;
  s.landingsPerSecond = length > 0.0 ? s.tiles / length : 0.0;
  const double third = length / 3.0;
  // Splits by time, relying on landing times that ascend. With the last tile at 90 s, the first
  // third takes landings up to 30 s and the last those after 60 s.
  size_t firstEnd = 0, lastBegin = times.size();
  while (firstEnd < times.size() && times[firstEnd] <= third) ++firstEnd;
  while (lastBegin > 0 && times[lastBegin - 1] > length - third) --lastBegin;
  s.firstThirdSpeed = Mean(speeds, 0, firstEnd);
  s.lastThirdSpeed = Mean(speeds, lastBegin, speeds.size());
  if (third > 0.0) {
    s.firstThirdRate = firstEnd / third;
    s.lastThirdRate = (times.size() - lastBegin) / third;
  }
  return s;
}

std::vector<SongChart> MeasureShippedCharts(const std::string& assets, std::vector<std::string>& errors) {
  std::vector<SongChart> out;
  // The sink holds a reference to the caller's `errors`, so it has to be removed before returning.
  int sink = engine::Log::AddSink([&errors](const engine::LogLine& line) {
    if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
  });
  std::string previousRoot = engine::Resources::Root();
  pawbeat::GameReset::ResetAll();
  pawbeat::RegisterComponentTypes();
  engine::Resources::SetRoot(assets);
  // The scene roots the pools park tiles, items and sceneries under.
  pawbeat::GameCommons::BlockParent = engine::GameObject::Create("Blocks")->GetTransform();
  pawbeat::GameCommons::EffectTrans = engine::GameObject::Create("Effects")->GetTransform();
  pawbeat::GameCommons::ScenesParents = engine::GameObject::Create("Scenes");

  const fs::path root(assets);
  auto songs =
      pawbeat::CsvDataTools::ParseCsvData<pawbeat::SongList>(ReadText(root / "CSV" / "song_list.csv"), "song_list");
  for (const pawbeat::SongList& song : songs.Values()) {
    fs::path map = root / "Config" / "SongConfig" / (std::to_string(song.id) + ".csv");
    if (!fs::exists(map)) continue;
    auto rows = pawbeat::CsvDataTools::ParseCsvData<pawbeat::SongConfig>(ReadText(map), map.string()).Values();
    pawbeat::BlockManager& track = *pawbeat::BlockManager::Instance();
    if (!track.LoadBeatMap(song.id, rows, song.speed, kMeasureScene)) continue;
    out.push_back({song.id, song.difficult.empty() ? "normal" : song.difficult, MeasureChart(track)});
    // The next song reuses this BlockManager, so the track is ended once its figures have been
    // copied out.
    track.GameEnd();
  }
  engine::Log::RemoveSink(sink);
  pawbeat::GameReset::ResetAll();
  engine::Resources::SetRoot(previousRoot);
  return out;
}

}  // namespace pawbeatmap
