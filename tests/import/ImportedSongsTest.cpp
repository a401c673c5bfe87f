// Each shipped song imported as if it were a foreign MP3 (its own map set aside) and played headless on the
// imported maps: the tempo is the score's within 1 %, the tiles land on onsets the shipped map also uses (the
// share is printed with the rest of the song's row), the perfect bot finishes every imported map with three
// stars and a cat that never steers cannot finish the hard and expert ones. Each song prints one row:
//   import SONG label tempo (error) | agreement at the shipped label | tiles per map | import ms
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ImportFigures.h"
#include "charts/SongImport.h"

namespace {

namespace fs = std::filesystem;
using importfigures::Agreement;
using importfigures::HeardTimes;
using importfigures::ReadAll;
using nlohmann::json;

const char* const kLabels[] = {"normal", "hard", "expert"};
// Songs played by default: plain pop, the half-time reggae, a dotted-beat expert, the 6/8 jig, disco.
const int kDefaultSongs[] = {1001, 1010, 1014, 1016, 1020};
// Each song's share of imported tiles on the shipped map's onsets may not fall below this (a few points under what
// the import reaches); over the songs played in one run, weighted by their tiles, at least kOverallFloor.
const std::map<int, double> kSongFloors = {{1001, 0.84}, {1002, 0.90}, {1003, 0.85}, {1004, 0.96}, {1005, 0.95},
                                           {1006, 0.93}, {1007, 0.89}, {1008, 0.93}, {1009, 0.77}, {1010, 0.86},
                                           {1011, 0.90}, {1012, 0.92}, {1013, 0.73}, {1014, 0.90}, {1015, 0.90},
                                           {1016, 0.86}, {1017, 0.79}, {1018, 0.91}, {1019, 0.86}, {1020, 0.94}};
constexpr double kOverallFloor = 0.90;
// Harder maps have clearly more tiles: the composed songs' hard maps have about 1.45 times the normal ones, their
// expert maps 1.2 times the hard ones; the imported maps keep at least these.
constexpr double kHardOverNormal = 1.1;
constexpr double kExpertOverHard = 1.03;

std::string Quote(const std::string& s) { return "'" + s + "'"; }

class ImportedSong : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir_ = fs::path(IMPORT_SCRATCH) / std::to_string(GetParam());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  // An assets folder: the packaged one by links, with `map` in place of the song's own beat map.
  fs::path AssetsWith(const std::string& map, const std::string& tag) {
    const fs::path source = PAWBEAT_BUILT_ASSETS;
    const fs::path target = dir_ / ("assets-" + tag);
    const fs::path own = fs::path("Config") / "SongConfig";
    for (const fs::path& folder : {fs::path(), fs::path("Config"), own}) {
      fs::create_directories(target / folder);
      for (const auto& entry : fs::directory_iterator(source / folder)) {
        const fs::path relative = folder / entry.path().filename();
        if (relative == fs::path("Config") || relative == own) continue;
        if (relative == own / (std::to_string(GetParam()) + ".csv")) continue;
        fs::create_symlink(entry.path(), target / relative);
      }
    }
    std::ofstream(target / own / (std::to_string(GetParam()) + ".csv"), std::ios::binary) << map;
    return target;
  }

  // The run's report after the bot plays the song headless; a new player every time.
  json Play(const fs::path& assets, const std::string& bot, const std::string& tag) {
    const fs::path data = dir_ / ("data-" + tag), report = dir_ / (tag + ".json"), log = dir_ / (tag + ".log");
    fs::remove_all(data);
    const std::string command = "HOME=" + Quote(dir_.string()) + " " + Quote(PAWBEAT_EXE) + " --headless --assets " +
                                Quote(assets.string()) + " --data-dir " + Quote(data.string()) + " --config " +
                                Quote((dir_ / "config.json").string()) + " --report " + Quote(report.string()) +
                                " --autoplay=" + bot + " --song " + std::to_string(GetParam()) + " --revive no >" +
                                Quote(log.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    json r = json::parse(ReadAll(report), nullptr, false);
    if (!r.is_object()) ADD_FAILURE() << tag << " exit " << status << ": " << ReadAll(log);
    return r;
  }

  fs::path dir_;
  // Tiles on the shipped onsets and all imported tiles at the songs' labels, over the songs this process played
  // (ctest runs each song alone; the test binary run whole, PAWBEAT_IMPORT_ALL=1, checks the overall share).
  static inline double onShipped_ = 0;
  static inline double imported_ = 0;
  static inline int songs_ = 0;

 public:
  static void TearDownTestSuite() {
    if (songs_ > 1) {
      std::printf("import overall %.1f %% on shipped onsets\n", 100 * onShipped_ / imported_);
      EXPECT_GE(onShipped_ / imported_, kOverallFloor);
    }
  }
};

TEST_P(ImportedSong, FollowsTheSongAndPlaysLikeAShippedOne) {
  const int id = GetParam();
  const bool all = std::getenv("PAWBEAT_IMPORT_ALL") != nullptr;
  if (!all && std::find(std::begin(kDefaultSongs), std::end(kDefaultSongs), id) == std::end(kDefaultSongs)) {
    GTEST_SKIP() << "PAWBEAT_IMPORT_ALL=1 imports every song";
  }
  const std::string name = std::to_string(id);
  const fs::path mp3 = fs::path(PAWBEAT_BUILT_ASSETS) / "mp3" / (name + ".mp3");
  const json score = json::parse(ReadAll(fs::path(SONG_SCORES_DIR) / (name + ".json")));
  const std::string label = score.value("difficulty", "normal");
  const std::vector<double> shipped =
      HeardTimes(ReadAll(fs::path(PAWBEAT_BUILT_ASSETS) / "Config" / "SongConfig" / (name + ".csv")));

  std::atomic<bool> cancel{false};
  const auto start = std::chrono::steady_clock::now();
  pawbeat::charts::ImportedSong song = pawbeat::charts::ImportSong(mp3.string(), {}, cancel);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(song.refusal, pawbeat::charts::ImportRefusal::None) << pawbeat::charts::RefusalText(song.refusal);

  const double tempo = score.at("tempo").get<double>();
  EXPECT_NEAR(song.bpm, tempo, tempo * 0.01);
  size_t level = 0;
  while (level < 2 && label != kLabels[level]) ++level;
  const std::vector<double> imported = HeardTimes(song.beatMaps[level]);
  const double agreement = Agreement(imported, shipped);
  EXPECT_GE(agreement, kSongFloors.at(id)) << "at " << label;
  onShipped_ += agreement * static_cast<double>(imported.size());
  imported_ += static_cast<double>(imported.size());
  ++songs_;
  const double tiles[] = {static_cast<double>(HeardTimes(song.beatMaps[0]).size()),
                          static_cast<double>(HeardTimes(song.beatMaps[1]).size()),
                          static_cast<double>(HeardTimes(song.beatMaps[2]).size())};
  EXPECT_GE(tiles[1], kHardOverNormal * tiles[0]) << "hard against normal";
  EXPECT_GE(tiles[2], kExpertOverHard * tiles[1]) << "expert against hard";

  std::string row;
  char cell[160];
  std::snprintf(cell, sizeof cell, "import %d %-6s %6.2f bpm (%+.2f %%) | %5.1f %% on shipped onsets |", id,
                label.c_str(), song.bpm, 100 * (song.bpm - tempo) / tempo, 100 * agreement);
  row += cell;
  for (size_t d = 0; d < 3; ++d) {
    const fs::path assets = AssetsWith(song.beatMaps[d], kLabels[d]);
    const json perfect = Play(assets, "perfect", std::string("perfect-") + kLabels[d]);
    EXPECT_EQ(perfect.value("result", ""), "finished") << kLabels[d];
    EXPECT_EQ(perfect.value("stars", 0), 3) << kLabels[d];
    std::string still = "-";
    if (d > 0) {
      const json run = Play(assets, "still", std::string("still-") + kLabels[d]);
      still = run.value("result", "?");
      EXPECT_EQ(still, "died") << kLabels[d] << ": a cat that never steers finished";
    }
    std::snprintf(cell, sizeof cell, " %s %zu tiles, perfect %d stars, still %s |", kLabels[d],
                  HeardTimes(song.beatMaps[d]).size(), perfect.value("stars", 0), still.c_str());
    row += cell;
  }
  std::snprintf(cell, sizeof cell, " %.0f ms for %.0f s", ms, song.durationSeconds);
  std::printf("%s%s\n", row.c_str(), cell);
}

INSTANTIATE_TEST_SUITE_P(ShippedSongs, ImportedSong, ::testing::Range(1001, 1021));

}  // namespace
