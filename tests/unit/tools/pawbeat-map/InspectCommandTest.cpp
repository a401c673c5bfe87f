// `pawbeat-map inspect`: the track the game builds from one beat map, printed as JSON.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "MapCommands.h"
#include "engine/base/Log.h"
#include "game/core/GameReset.h"
#include "support/TestTempFolder.h"

namespace {

// Ends in a slash, so the cases append a bare file name.
const std::string kMaps = std::string(PAWBEAT_TEST_FIXTURES) + "/pawbeat-map/";

struct Result {
  int code;
  std::string out;
  std::string err;
};

// Runs `inspect` in-process with the given arguments and returns the exit code and both output
// streams. `args` is taken by value, so the additions on both ends touch only a copy. Callers pass
// the map path first, then the options.
Result Inspect(std::vector<std::string> args) {
  args.insert(args.begin(), {"pawbeat-map", "inspect"});
  args.insert(args.end(), {"--assets", PAWBEAT_SOURCE_ASSETS});
  std::ostringstream out, err;
  // The echo switch is shared by the whole process, so it is turned back on right after the run.
  engine::Log::SetEcho(false);
  int code = pawbeatmap::RunMapTool(args, out, err);
  engine::Log::SetEcho(true);
  return {code, out.str(), err.str()};
}

// c1 at 0, d1 at 1 with a d3 at 1.5, d2 at 2, c1 at 3.
TEST(InspectCommandTest, TheExampleTrackAtSpeedTen) {
  // Expected depths are seconds times speed, and here the tiles after the first stand 0.2 s later
  // than their rows. The d1 at 1 s starts at 1.2 * 10 = 12, its d2 at 2 s ends it at 2.2 * 10 =
  // 22, and the c1 at 3 s lands at 3.2 * 10 = 32. The opening tile stays at 0.
  Result r = Inspect({kMaps + "example_track.csv", "--speed", "10"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  nlohmann::json j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j["tiles"].size(), 3u);
  EXPECT_EQ(j["tiles"][0]["kind"], "DefaultBlock");
  EXPECT_EQ(j["tiles"][0]["ZValue"], 0.0);
  EXPECT_EQ(j["tiles"][1]["kind"], "LongBlock");
  // These compare doubles exactly, so the printed JSON has to read 1.2 and not a longer neighbour
  // such as 1.2000001.
  EXPECT_EQ(j["tiles"][1]["BlockTime"], 1.2);
  EXPECT_EQ(j["tiles"][1]["ZValue"], 22.0);  // from 12 to 22
  EXPECT_EQ(j["tiles"][1]["LongEndTime"], 2.2);
  EXPECT_EQ(j["tiles"][1]["DisTime"], 1.0);
  EXPECT_EQ(j["tiles"][2]["ZValue"], 32.0);
  // The d3 comes 0.5 s after its d1, so it lies 0.5 * 10 = 5 along the tile and at 12 + 5 = 17 on
  // the track. The JSON library compares integers and floating-point numbers by value, so 5 also
  // matches 5.0.
  EXPECT_EQ(j["vibrationPoints"], nlohmann::json::parse(R"([{"tile": 1, "along": 5, "z": 17}])"));
  EXPECT_EQ(j["cakes"], nlohmann::json::array());
  EXPECT_EQ(j["TotalLength"], 3.0);
  auto& a = j["answers"];
  // Four answers for three tiles: index 3 is one past the last tile, and its GetDisTime is -1.
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[1]["GetDisTime"], 1.2);
  EXPECT_EQ(a[1]["GetLongStartDisTime"], 1.0);
  EXPECT_EQ(a[2]["GetLongEndDisTime"], 1.0);
  EXPECT_EQ(a[3]["GetDisTime"], -1.0);
  EXPECT_EQ(a[0]["GetLongStartDisTime"], -1.0);  // not a long tile
}

TEST(InspectCommandTest, SlidePointsEndLinesAndCakes) {
  std::string map = pawbeat::testsupport::TestTempPath("inspect-daily.csv").string();
  {
    // The inner block closes the stream, so the rows are on disk before the tool opens the file.
    std::ofstream f(map);
    f << "id,time,pos_x,type,other\n1,0,0,c1,0\n2,1,0.5,e1,0\n3,1.2,-1,e3,0\n4,1.6,0,e2,0\n";
    // Nine short tiles at 2 to 10 s. With the c1 and the slide tile they make 11, above the 9 that
    // `--daily` requires.
    for (int i = 0; i < 9; ++i) f << 5 + i << "," << 2 + i << ",0,c1,0\n";
  }
  Result r = Inspect({map, "--speed", "10", "--daily"});
  // Removed before the first ASSERT, which would return early and leave the file behind.
  std::remove(map.c_str());
  ASSERT_EQ(r.code, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["scene"], 4);
  // Slide points and end lines take the row's own time: 1.2 * 10 = 12 and 1.6 * 10 = 16, without
  // the 0.2 s that moves the tiles.
  EXPECT_EQ(j["slidePoints"], nlohmann::json::parse(R"([{"x": -1, "z": 12}])"));
  EXPECT_EQ(j["endLines"], nlohmann::json::parse(R"([{"x": 0, "z": 16}])"));
  ASSERT_EQ(j["cakes"].size(), 8u);
  // Entries are tile indices, and the opening tile 0 may not be among them.
  for (auto& tile : j["cakes"]) EXPECT_GE(tile.get<int>(), 1);
}

// Code 1 means the map could not be read or built, code 2 that the command line was wrong.
TEST(InspectCommandTest, UnbuildableMapsAndBadCommandLines) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;  // first line of standard error
  };
  const std::string unpaired = kMaps + "unpaired_end.csv";
  const std::string example = kMaps + "example_track.csv";
  const std::vector<Case> cases = {
      {{unpaired, "--speed", "9"},
       1,
       unpaired + ": the beat map of song 0 cannot be built: row 3 (id 3, \"d2\" at 2 s) closes no open \"d1\""},
      {{example, "--speed", "9", "--daily"},
       1,
       example + ": the beat map of song 0 cannot be built: the daily challenge needs at least 9 tiles, it has 3 "
                 "(last row 5 (id 5, \"c1\" at 3 s))"},
      {{kMaps + "missing.csv", "--speed", "9"}, 1, kMaps + "missing.csv: cannot read the file"},
      {{example}, 2, "pawbeat-map inspect: --speed is required"},
      {{example, "--speed", "fast"}, 2, "pawbeat-map inspect: --speed: must be a positive number, not \"fast\""},
      {{example, "--speed", "inf"}, 2, "pawbeat-map inspect: --speed: must be a positive number, not \"inf\""},
  };
  for (const Case& c : cases) {
    Result r = Inspect(c.args);
    EXPECT_EQ(r.code, c.code) << c.args[0];
    // Without a newline `find` gives npos and the whole text is compared, so both one-line and
    // longer messages fit.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
