// Whole runs of the headless game with the autoplay bot on the fixture songs:
//   9001: 13 tiles with a turn, a colour, a moving, a long and a slide tile (3 slide points and its end line), 7.4 s
//   9002: 16 short tiles, 6.2 s (the daily challenge's three passes)
//   9003: 26 short tiles, 12.7 s (long enough for two extra lives of 3 s each)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Outcome {
  int exitCode = -1;
  std::string log;
  json report;
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = fs::path(HEADLESS_SCRATCH) / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  fs::path Data() const { return dir_ / "data"; }

  // Runs the executable headless on the test assets with this test's data folder.
  // Every played run ends cleanly and logs no error on the way, unless `clean` is false.
  Outcome Play(const std::vector<std::string>& args, const std::string& tag = "run", bool clean = true) {
    fs::path report = dir_ / (tag + ".json");
    fs::path log = dir_ / (tag + ".log");
    std::string command = std::string("HOME=") + Quote(dir_.string()) + " " + Quote(PAWBEAT_EXE) +
                          " --headless --assets " + Quote(HEADLESS_ASSETS) + " --data-dir " + Quote(Data().string()) +
                          " --config " + Quote((dir_ / "config.json").string()) + " --report " + Quote(report.string());
    for (const std::string& a : args) command += " " + Quote(a);
    command += " >" + Quote(log.string()) + " 2>&1";
    Outcome run;
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = ReadAll(log);
    run.report = json::parse(ReadAll(report), nullptr, false);
    if (clean) {
      EXPECT_EQ(run.exitCode, 0) << run.log;
      EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
    }
    return run;
  }

  // A player who has finished a run before: no extra lives, no first-run extras.
  void BecomeRegular() {
    Outcome first = Play({"--autoplay=perfect", "--song", "9002"}, "first");
    ASSERT_EQ(first.report.value("result", ""), "finished") << first.log;
  }

  fs::path dir_;
};

// Every landing within one frame of its beat, in song time (a frame covers more song at a faster pass).
void ExpectCleanTiming(const json& report, int fps, double speed = 1.0) {
  const json& timing = report["timing"];
  EXPECT_GT(timing["count"].get<int>(), 0);
  EXPECT_LE(timing["max_ms"].get<double>(), 1000.0 / fps * speed + 0.01) << timing.dump();
}

TEST_F(HeadlessRun, PathsNameTheFoldersInUseAndCreateNothing) {
  std::string command = std::string(Quote(PAWBEAT_EXE)) + " --paths --data-dir " + Quote(Data().string()) +
                        " --assets " + Quote(HEADLESS_ASSETS) + " --config " +
                        Quote((dir_ / "cfg" / "settings.json").string()) + " >" + Quote((dir_ / "paths").string());
  ASSERT_EQ(std::system(command.c_str()), 0);
  json paths = json::parse(ReadAll(dir_ / "paths"));
  EXPECT_EQ(paths["assets"], fs::path(HEADLESS_ASSETS).lexically_normal().string());
  EXPECT_EQ(paths["persistent"], Data().string());
  EXPECT_EQ(paths["settings_folder"], (dir_ / "cfg").string());
  EXPECT_EQ(paths["files"]["progress"], (Data() / "json" / "userData.json").string());
  EXPECT_EQ(paths["files"]["settings"], (dir_ / "cfg" / "settings.json").string());
  EXPECT_FALSE(fs::exists(Data()));
}

TEST_F(HeadlessRun, PerfectLandsEveryTileAndTakesTheDiamonds) {
  std::vector<int> balances;
  for (int fps : {60, 144}) {
    Outcome run =
        Play({"--autoplay=perfect", "--song", "9001", "--fps", std::to_string(fps)}, "perfect" + std::to_string(fps));
    const json& r = run.report;
    ASSERT_EQ(r.value("result", ""), "finished") << run.log;
    EXPECT_EQ(r["final_state"], "GameEnd");
    EXPECT_EQ(r["tiles"], 13);
    EXPECT_EQ(r["landings"]["perfect"], 13);
    EXPECT_EQ(r["landings"]["good"], 0);
    EXPECT_EQ(r["landings"]["missed"], 0);
    EXPECT_EQ(r["slide_points"], 4);
    EXPECT_EQ(r["score"], 3 * 13 + 3 * 4);
    EXPECT_EQ(r["stars"], 3);
    EXPECT_EQ(r["diamonds"], 10);  // one of each row of three
    EXPECT_EQ(r["gold"], 100 + 10);
    ExpectCleanTiming(r, fps);
    EXPECT_EQ(r["progress"]["stars"], 3);
    EXPECT_EQ(r["progress"]["best_score"], r["score"]);
    EXPECT_TRUE(r["progress"]["next_unlocked"].get<bool>());
    balances.push_back(r["progress"]["gold_balance"].get<int>());
  }
  // The second run was a regular player's, with an interstitial before the result; without advert fill the
  // result comes all the same. Each run credited its 100 and its diamonds.
  Outcome noAds = Play({"--autoplay=perfect", "--song", "9001", "--ads", "none"}, "no-ads");
  EXPECT_EQ(noAds.report.value("result", ""), "finished");
  balances.push_back(noAds.report["progress"]["gold_balance"].get<int>());
  EXPECT_EQ(balances[1] - balances[0], 110);
  EXPECT_EQ(balances[2] - balances[1], 110);
  json record = json::parse(ReadAll(Data() / "json" / "userData.json").substr(3));  // after the byte-order mark
  EXPECT_EQ(record["goldCost"], balances[2]);
}

// Held arrow keys through SDL's event queue steer as well as a finger: every tile of the fixture with every tile
// kind, and of the shipped chart with the most rows, landed in its perfect zone (about 3 s for both).
TEST_F(HeadlessRun, TheKeyBotLandsEveryTileOfTheDensestShippedChart) {
  int densest = 0;
  size_t mostRows = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(HEADLESS_ASSETS) / "Config" / "SongConfig")) {
    const int id = std::atoi(entry.path().stem().c_str());
    if (id >= 9000) continue;  // the fixtures
    const std::string text = ReadAll(entry.path());
    const size_t rows = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    if (rows > mostRows) {
      mostRows = rows;
      densest = id;
    }
  }
  ASSERT_NE(densest, 0);
  for (int song : {9001, densest}) {
    Outcome run = Play({"--autoplay=keys", "--song", std::to_string(song)}, "keys" + std::to_string(song));
    const json& r = run.report;
    ASSERT_EQ(r.value("result", ""), "finished") << song << run.log;
    EXPECT_GT(r["tiles"].get<int>(), 0);
    EXPECT_EQ(r["landings"]["perfect"], r["tiles"]) << song;
    EXPECT_EQ(r["landings"]["missed"], 0) << song;
    EXPECT_TRUE(r["fly_counts"].empty()) << song;
  }
}

TEST_F(HeadlessRun, GoodScoresOnePerTile) {
  Outcome run = Play({"--autoplay=good", "--song", "9001"});
  const json& r = run.report;
  ASSERT_EQ(r.value("result", ""), "finished") << run.log;
  // The start tile is landed before the first drag, in its centre.
  EXPECT_EQ(r["landings"]["perfect"], 1);
  EXPECT_EQ(r["landings"]["good"], 12);
  EXPECT_EQ(r["slide_points"], 4);
  EXPECT_EQ(r["score"], 3 + 12 + 3 * 4);
  EXPECT_EQ(r["stars"], 3);
}

struct MissCase {
  const char* name;
  int tile;
  const char* revive;
};

void PrintTo(const MissCase& c, std::ostream* os) { *os << c.name; }

class HeadlessMiss : public HeadlessRun, public ::testing::WithParamInterface<MissCase> {};

TEST_P(HeadlessMiss, DiesAtTheTileAndContinuesFromItOnRevive) {
  const MissCase& c = GetParam();
  BecomeRegular();
  Outcome run = Play({"--autoplay=miss:" + std::to_string(c.tile), "--song", "9001", "--revive", c.revive});
  const json& r = run.report;
  ASSERT_TRUE(r.is_object()) << run.log;
  EXPECT_EQ(r["died_at"], json::array({c.tile})) << run.log;
  EXPECT_EQ(r["landings"]["missed"], 1);
  if (std::string(c.revive) == "no") {
    EXPECT_EQ(r["result"], "died");
    EXPECT_EQ(r["revives"], 0);
    EXPECT_EQ(r["landings"]["perfect"], c.tile);
    EXPECT_LT(r["stars"].get<int>(), 3);
  } else {
    EXPECT_EQ(r["result"], "finished");
    EXPECT_EQ(r["revives"], 1);
    EXPECT_EQ(r["revived_at"], json::array({c.tile}));
    // The missed tile scores as a landing when the run goes on.
    EXPECT_EQ(r["landings"]["perfect"], 13);
    EXPECT_EQ(r["stars"], 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Tiles, HeadlessMiss,
                         ::testing::Values(MissCase{"short_no", 3, "no"}, MissCase{"short_yes", 3, "yes"},
                                           MissCase{"long_no", 5, "no"}, MissCase{"slide_yes", 7, "yes"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessRun, ANewPlayersTwoExtraLivesCarryTheBallOverMisses) {
  Outcome run = Play({"--autoplay=miss:4", "--song", "9003", "--revive", "no"});
  const json& r = run.report;
  ASSERT_TRUE(r.is_object()) << run.log;
  EXPECT_EQ(r["fly_counts"], json::array({2, 1, 0})) << run.log;
  EXPECT_EQ(r["result"], "died");
  ASSERT_EQ(r["died_at"].size(), 1u);
  EXPECT_GT(r["died_at"][0].get<int>(), 4);
}

TEST_F(HeadlessRun, DailyPlaysThreePassesFasterEachTime) {
  Outcome run = Play({"--autoplay=perfect", "--song", "9002", "--daily"});
  const json& r = run.report;
  ASSERT_EQ(r.value("result", ""), "finished") << run.log;
  EXPECT_EQ(r["passes"], 3);
  ASSERT_EQ(r["pass_speeds"].size(), 3u);
  const double speeds[] = {1.0, 1.07, 1.14};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(r["pass_speeds"][i].get<double>(), speeds[i], 1e-4);
  EXPECT_EQ(r["landings"]["missed"], 0);
  // The start tile once, then every other tile in each pass.
  EXPECT_EQ(r["landings"]["perfect"], 1 + 3 * 15);
  ExpectCleanTiming(r, 60, 1.14);
}

// The first song of a difficulty in the song table (its last column), or -1.
int FirstSongLabelled(const std::string& label) {
  std::istringstream table(ReadAll(fs::path(HEADLESS_ASSETS) / "CSV" / "song_list.csv"));
  std::string line;
  std::getline(table, line);  // the header
  while (std::getline(table, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string difficulty = line.substr(line.rfind(',') + 1);
    if (difficulty == label) return std::stoi(line.substr(0, line.find(',')));
  }
  return -1;
}

// A cat that is never steered cannot finish a hard or an expert song, not even on a new player's two extra lives.
TEST_F(HeadlessRun, StillNeverSteersAndCannotFinishAHardOrExpertSong) {
  for (const char* label : {"hard", "expert"}) {
    int song = FirstSongLabelled(label);
    ASSERT_GT(song, 0) << label;
    fs::remove_all(Data());  // a new player each time
    Outcome run = Play({"--autoplay=still", "--song", std::to_string(song), "--revive", "no"}, label);
    const json& r = run.report;
    ASSERT_TRUE(r.is_object()) << run.log;
    EXPECT_EQ(r["result"], "died") << label << " song " << song;
    EXPECT_EQ(r["fly_counts"], json::array({2, 1, 0})) << label;
    EXPECT_LT(r["stars"].get<int>(), 3);
  }
}

// The virtual clock replays a run frame for frame, song loading included.
TEST_F(HeadlessRun, TheVirtualClockReplaysARunExactly) {
  Outcome first = Play({"--autoplay=good", "--song", "9001"}, "first");
  fs::remove_all(Data());
  Outcome second = Play({"--autoplay=good", "--song", "9001"}, "second");
  ASSERT_TRUE(first.report.is_object());
  EXPECT_EQ(first.report.dump(), second.report.dump());
}

// The bot on the real screens: --autoplay with a script (here one without steps) taps the loading screen's start
// button, the start area and the revive screen's buttons, and stops on the result screen.
class ScreenBotRun : public HeadlessRun {
 protected:
  Outcome PlayScreens(std::vector<std::string> args, const std::string& tag) {
    const fs::path script = dir_ / "none.script";
    std::ofstream(script) << "# the bot answers every screen\n";
    args.insert(args.end(), {"--script", script.string()});
    return Play(args, tag);
  }

  json Record() const {
    std::string text = ReadAll(Data() / "json" / "userData.json");
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text = text.substr(3);  // the byte-order mark
    return json::parse(text, nullptr, false);
  }
};

TEST_F(ScreenBotRun, ANewPlayersFirstStartRevivesForFreeAndEndsTheNewPlayerState) {
  // Two extra lives carry the ball over the first misses; the third miss opens the revive screen.
  Outcome run = PlayScreens({"--autoplay=miss:4", "--song", "9003"}, "first");
  const json& r = run.report;
  ASSERT_EQ(r.value("result", ""), "finished") << run.log;
  EXPECT_NE(run.log.find("autoplay: tap LoadingPanel/StartBtn"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("autoplay: tap DiedPanel/FreeReviveBtn"), std::string::npos) << run.log;
  EXPECT_EQ(r["revives"], 1);
  EXPECT_EQ(r["script"]["open_panels"], json::array({"CelebratePanel"}));
  EXPECT_FALSE(r["progress"]["new_player"].get<bool>());
  EXPECT_EQ(Record()["NewPlayer"], 1);
}

TEST_F(ScreenBotRun, AReturningPlayerRevivesByVideoAndAPerfectRunUnlocksTheNextSong) {
  ASSERT_EQ(PlayScreens({"--autoplay=perfect", "--song", "9003"}, "first").report.value("result", ""), "finished");

  // Late in the long song, so the rewarded video has loaded by the time the revive screen opens.
  Outcome video = PlayScreens({"--autoplay=miss:20", "--song", "9003", "--revive", "yes", "--ads", "ready"}, "video");
  ASSERT_EQ(video.report.value("result", ""), "finished") << video.log;
  EXPECT_NE(video.log.find("autoplay: tap DiedPanel/ReviveBtn"), std::string::npos) << video.log;
  EXPECT_EQ(video.report["revives"], 1);
  EXPECT_NE(ReadAll(Data() / "events.jsonl").find("\"is_reward_given\":true"), std::string::npos);

  auto unlocked = [this] {
    return ReadAll(Data() / "events.jsonl").find("\"unlock_song\",\"properties\":{\"songname\":\"Test Daily\"") !=
           std::string::npos;
  };
  EXPECT_FALSE(unlocked());
  Outcome perfect = PlayScreens({"--autoplay=perfect", "--song", "9001"}, "perfect");
  const json& r = perfect.report;
  ASSERT_EQ(r.value("result", ""), "finished") << perfect.log;
  EXPECT_EQ(r["stars"], 3);
  EXPECT_EQ(r["progress"]["stars"], 3);
  EXPECT_EQ(r["progress"]["next_song"], 9002);
  EXPECT_TRUE(r["progress"]["next_unlocked"].get<bool>());
  EXPECT_TRUE(unlocked());
}

TEST_F(ScreenBotRun, GivingUpOnTheReviveScreenEndsTheRun) {
  ASSERT_EQ(PlayScreens({"--autoplay=perfect", "--song", "9002"}, "first").report.value("result", ""), "finished");
  Outcome run = PlayScreens({"--autoplay=miss:3", "--song", "9001", "--revive", "no"}, "no");
  ASSERT_EQ(run.report.value("result", ""), "died") << run.log;
  EXPECT_NE(run.log.find("autoplay: tap DiedPanel/NoBtn"), std::string::npos) << run.log;
  EXPECT_EQ(run.report["revives"], 0);
}

TEST_F(HeadlessRun, ASongThatCannotBeLoadedIsReportedAsSuch) {
  Outcome run = Play({"--autoplay", "--song", "4242"}, "unknown", false);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.report["result"], "load_failed");
  EXPECT_EQ(run.report["final_state"], "None");
}

}  // namespace
