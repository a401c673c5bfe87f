// `pawbeat-map inspect FILE --speed S [--daily] [--assets DIR]`: builds the track of one beat map with the game's
// own track builder, headless, and prints what it made as JSON. The track needs the tile, item and scenery
// templates and the scene and colour tables, so it runs on a packaged-assets folder (the installed one, else the
// build's).

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>

#include "CommandLine.h"
#include "MapCommands.h"
#include "engine/base/AssetsFolder.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/config/CsvDataTools.h"
#include "game/config/RandomOrder.h"
#include "game/config/SongConfig.h"
#include "game/core/ComponentTypes.h"
#include "game/core/GameCommons.h"
#include "game/core/GameReset.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/TrackHooks.h"

#ifndef PAWBEAT_MAP_DEFAULT_ASSETS
#define PAWBEAT_MAP_DEFAULT_ASSETS ""
#endif
#ifndef PAWBEAT_INSTALLED_ASSETS
#define PAWBEAT_INSTALLED_ASSETS ""
#endif

namespace pawbeatmap {
namespace {

// The scenery of a plain run; the daily challenge always takes its own.
constexpr int kInspectScene = 1;
// Cakes go on random tiles; a fixed seed makes the same map print the same answer.
constexpr std::uint32_t kCakeSeed = 1;

struct InspectArgs {
  std::string file;
  float speed = 0.0f;
  bool daily = false;
  std::string assets;  // empty: the installed or the build's folder (FindAssetsFolder)
};

// A speed is a finite number above zero ("inf" and "nan" read as floats too).
CLI::Validator PositiveSpeed() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        float value = 0.0f;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        const bool ok = ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value > 0.0f;
        return ok ? std::string() : "must be a positive number, not \"" + text + "\"";
      },
      "POSITIVE");
}

// Floats as the game holds them, without the binary tail a double would show (1.2, not 1.2000000476837158).
double Num(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return std::strtod(text, nullptr);
}

// A numeric file name ("1002.csv") is the song the map belongs to; error lines name it.
int SongIdOf(const std::string& path) {
  std::string stem = std::filesystem::path(path).stem().string();
  int id = 0;
  auto [end, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), id);
  return ec == std::errc() && end == stem.data() + stem.size() ? id : 0;
}

const char* KindName(pawbeat::BlockType type) {
  switch (type) {
    case pawbeat::BlockType::DefaultBlock:
      return "DefaultBlock";
    case pawbeat::BlockType::LongBlock:
      return "LongBlock";
    case pawbeat::BlockType::TurnRoundBlock:
      return "TurnRoundBlock";
    case pawbeat::BlockType::MoveBlock:
      return "MoveBlock";
    case pawbeat::BlockType::ColorBlock:
      return "ColorBlock";
    case pawbeat::BlockType::SlipLongBlock:
      return "SlipLongBlock";
    case pawbeat::BlockType::TransferBlock:
      return "TransferBlock";
    case pawbeat::BlockType::PointBlock:
      return "PointBlock";
  }
  return "?";
}

nlohmann::ordered_json Describe(pawbeat::BlockManager& track, const InspectArgs& options) {
  using nlohmann::ordered_json;
  ordered_json out = {
      {"file", options.file}, {"speed", Num(options.speed)}, {"daily", options.daily}, {"scene", track.curSceneId}};
  std::map<const engine::Transform*, int> tileOf;
  ordered_json tiles = ordered_json::array();
  for (int i = 0; i < track.BlockLength; ++i) {
    const pawbeat::BlockBase& tile = *track.blocks[static_cast<std::size_t>(i)];
    tileOf[tile.BlockTrans] = i;
    tiles.push_back({{"index", i},
                     {"kind", KindName(tile.BlockType)},
                     {"code", tile.effectType},
                     {"BlockTime", Num(tile.BlockTime)},
                     {"ZValue", Num(tile.ZValue)},
                     {"LongEndTime", Num(tile.LongEndTime)},
                     {"DisTime", Num(tile.DisTime)},
                     {"x", Num(tile.OriginPos.x)}});
  }
  out["tiles"] = std::move(tiles);

  // A vibration point sits on its long tile; its place on the track is the tile's place plus its offset.
  ordered_json vibration = ordered_json::array();
  for (const auto& point : track.vibrateItemList) {
    if (!point->itemTrans) continue;
    auto it = tileOf.find(point->itemTrans->Parent());
    if (it == tileOf.end()) continue;
    float along = point->itemTrans->LocalPosition().z;
    float z = track.blocks[static_cast<std::size_t>(it->second)]->OriginPos.z + along;
    vibration.push_back({{"tile", it->second}, {"along", Num(along)}, {"z", Num(z)}});
  }
  out["vibrationPoints"] = std::move(vibration);

  ordered_json slides = ordered_json::array();
  ordered_json endLines = ordered_json::array();
  for (const auto& item : track.ballItemList) {
    ordered_json place = {{"x", Num(item->originPos.x)}, {"z", Num(item->originPos.z)}};
    (item->curPoolType == pawbeat::PoolType::PointEndLine ? endLines : slides).push_back(std::move(place));
  }
  out["slidePoints"] = std::move(slides);
  out["endLines"] = std::move(endLines);
  out["cakes"] = track.cakeBlockIndex;
  out["TotalLength"] = Num(track.TotalLength);

  // Every index the ball can head for, the end of the track included. Asked as a run that ends with the song,
  // so the end-of-song diamonds appear on the way, as they would.
  ordered_json answers = ordered_json::array();
  for (int i = 0; i <= track.BlockLength; ++i) {
    answers.push_back({{"index", i},
                       {"GetDisTime", Num(track.GetDisTime(i, false))},
                       {"GetLongStartDisTime", Num(track.GetLongStartDisTime(i, false))},
                       {"GetLongEndDisTime", Num(track.GetLongEndDisTime(i, false))}});
  }
  out["answers"] = std::move(answers);
  return out;
}

}  // namespace

int RunInspect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App command = CommandApp("inspect", "Builds the track of one beat map and prints it as JSON");
  InspectArgs options;
  command.add_option("file", options.file, "Beat map to build")->required();
  command.add_option("--speed", options.speed, "The song's speed (the song table's speed column)")
      ->required()
      ->check(PositiveSpeed());
  command.add_flag("--daily", options.daily, "Build it as the daily challenge builds its track");
  command.add_option("--assets", options.assets, "Packaged assets folder (default: the installed or the build's)");
  if (std::optional<int> exit = ParseCommandLine(command, args, out, err)) return *exit;
  options.assets = engine::FindAssetsFolder(options.assets, PAWBEAT_INSTALLED_ASSETS, PAWBEAT_MAP_DEFAULT_ASSETS);
  if (options.assets.empty()) {
    err << "pawbeat-map inspect: no assets folder found; give --assets DIR\n";
    return kExitUsage;
  }
  std::ifstream file(options.file, std::ios::binary);
  if (!file) {
    err << options.file << ": cannot read the file\n";
    return kExitProblems;
  }
  std::stringstream text;
  text << file.rdbuf();

  // Everything the build logs as an error explains why the map cannot be built.
  std::vector<std::string> errors;
  int sink = engine::Log::AddSink([&errors](const engine::LogLine& line) {
    if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
  });
  std::string previousRoot = engine::Resources::Root();
  pawbeat::GameReset::ResetAll();
  pawbeat::RegisterComponentTypes();
  engine::Resources::SetRoot(options.assets);
  // The scene roots the pools park tiles, items and sceneries under.
  pawbeat::GameCommons::BlockParent = engine::GameObject::Create("Blocks")->GetTransform();
  pawbeat::GameCommons::EffectTrans = engine::GameObject::Create("Effects")->GetTransform();
  pawbeat::GameCommons::ScenesParents = engine::GameObject::Create("Scenes");
  pawbeat::RandomOrder::Seed(kCakeSeed);
  if (options.daily) pawbeat::TrackHooks::DailyState = [] { return true; };

  auto rows = pawbeat::CsvDataTools::ParseCsvData<pawbeat::SongConfig>(text.str(), options.file).Values();
  // Lines the reader skipped are worth knowing even when the rest builds.
  for (const std::string& line : errors) err << options.file << ": " << line << "\n";
  errors.clear();
  pawbeat::BlockManager& track = *pawbeat::BlockManager::Instance();
  bool built = track.LoadBeatMap(SongIdOf(options.file), rows, options.speed, kInspectScene);
  int code = kExitClean;
  if (built) {
    // The queries log their refusals ("not long block"); the -1 they answer says the same in the report.
    out << Describe(track, options).dump(2) << "\n";
  } else {
    if (errors.empty()) errors.push_back("the track cannot be built");
    for (const std::string& line : errors) err << options.file << ": " << line << "\n";
    code = kExitProblems;
  }
  engine::Log::RemoveSink(sink);
  pawbeat::GameReset::ResetAll();
  engine::Resources::SetRoot(previousRoot);
  return code;
}

}  // namespace pawbeatmap
