#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "MapCommands.h"
#include "engine/base/Log.h"
#include "game/config/BeatMapCheck.h"
#include "game/core/GameReset.h"

namespace {

using pawbeat::CheckBeatMap;

// Nine short tiles from time 0, 0.4 s apart: the smallest clean map. Cases append or replace rows of it.
std::string Rows(const std::vector<std::string>& extra, int plainTiles = 9) {
  std::string text = "id,time,pos_x,type,other\n";
  int id = 1;
  for (int i = 0; i < plainTiles; ++i) {
    text += std::to_string(id++) + "," + std::to_string(i * 0.4).substr(0, 5) + ",0,c1,0\n";
  }
  for (const std::string& row : extra) text += std::to_string(id++) + "," + row + "\n";
  return text;
}

struct Case {
  const char* what;
  std::vector<std::string> rows;  // appended after the nine plain tiles (lines 2 .. 10)
  int line;
  std::string problem;
};

TEST(BeatMapCheckTest, EachBrokenRuleIsReportedOnItsLine) {
  pawbeat::GameReset::ResetAll();
  const std::vector<Case> cases = {
      {"long tile left open", {"4,0,d1,0", "4.2,0,d3,0"}, 11, "long tile opened here is never closed"},
      {"slide tile left open", {"4,0,e1,0"}, 11, "slide tile opened here is never closed"},
      {"crossed pairs",
       {"4,0,d1,0", "4.1,0,e2,0", "4.2,0,d2,0"},
       12,
       "e2 closes a slide tile but the long tile opened on line 11 is open"},
      {"nested long tiles",
       {"4,0,e1,0", "4.1,0,d1,0", "4.2,0,e2,0"},
       12,
       "long tile opened inside the slide tile opened on line 11"},
      {"vibration point on a slide tile",
       {"4,0,e1,0", "4.1,0,d3,0", "4.2,0,e2,0"},
       12,
       "d3 vibration point outside a long tile"},
      {"close without open", {"4,0,e2,0"}, 11, "e2 closes a slide tile that was never opened"},
      {"empty code", {"4,0,,0"}, 11, "unknown tile code \"\" (known: c1..c5, d1..d3, e1..e3)"},
      {"upper-case code", {"4,0,C1,0"}, 11, "unknown tile code \"C1\" (known: c1..c5, d1..d3, e1..e3)"},
      {"time going back", {"3.1,0,c1,0"}, 11, "time 3.1 is earlier than the row before"},
      {"moving tile without a sign", {"4,0,c2,"}, 11, "a moving tile (c2) needs other -1 or 1, found \"\""},
      {"moving tile with 2", {"4,0,c2,2"}, 11, "a moving tile (c2) needs other -1 or 1, found \"2\""},
      {"pos_x not a number", {"4,left,c1,0"}, 11, "pos_x \"left\" is not a decimal number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture quiet;
    engine::Log::SetEcho(false);
    auto problems = CheckBeatMap(Rows(c.rows), "case.csv");
    engine::Log::SetEcho(true);
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[1].text);
    EXPECT_EQ(problems[0].line, c.line);
    EXPECT_EQ(problems[0].text, c.problem);
  }
}

TEST(BeatMapCheckTest, CleanMapsPass) {
  pawbeat::GameReset::ResetAll();
  // Long and slide tiles count as one tile each; equal times are allowed; c2 takes either sign.
  EXPECT_TRUE(CheckBeatMap(Rows({"4,0,d1,0", "4.2,0,d3,0", "4.4,0,d2,0", "4.4,0,c2,-1", "4.8,0.5,e1,0", "5,0.7,e3,0",
                                 "5.2,0.9,e2,0", "5.6,1.2,c2,1"}),
                           "ok.csv")
                  .empty());
  // A CRLF file with blank lines still reads as the game reads it.
  EXPECT_TRUE(CheckBeatMap("id,time,pos_x,type,other\r\n\r\n1,0,0,c5,0\r\n2,0.5,0,c1,0\r\n3,1,0,c1,0\r\n"
                           "4,1.5,0,c1,0\r\n5,2,0,c3,0\r\n6,2.5,0,c4,0\r\n7,3,0,c1,0\r\n8,3.5,0,c1,0\r\n"
                           "9,4,0,c1,0\r\n",
                           "crlf.csv")
                  .empty());
}

TEST(BeatMapCheckTest, TheStartAndTheTileCountAreChecked) {
  pawbeat::GameReset::ResetAll();
  // Eight tiles are one too few; the problem sits on the last row.
  auto few = CheckBeatMap(Rows({}, 8), "few.csv");
  ASSERT_EQ(few.size(), 1u);
  EXPECT_EQ(few[0].line, 9);
  EXPECT_EQ(few[0].text, "only 8 tiles, a run needs at least 9");
  // A long tile cannot be the first row: its beat would be 0.2 s, not 0.
  auto longStart = CheckBeatMap("id,time,pos_x,type,other\n1,0,0,d1,0\n" + Rows({}).substr(25), "long.csv");
  ASSERT_FALSE(longStart.empty());
  EXPECT_EQ(longStart[0].line, 2);
  EXPECT_EQ(longStart[0].text, "the first row must be a short tile (c1..c5) at time 0, found \"d1\" at 0");
  // No rows at all, and an empty file.
  auto headerOnly = CheckBeatMap("id,time,pos_x,type,other\n", "header.csv");
  ASSERT_EQ(headerOnly.size(), 1u);
  EXPECT_EQ(headerOnly[0].text, "no rows");
  EXPECT_FALSE(CheckBeatMap("", "empty.csv").empty());
}

TEST(BeatMapCheckTest, ExitCodesFollowTheResult) {
  pawbeat::GameReset::ResetAll();
  std::ostringstream out, err;
  EXPECT_EQ(pawbeatmap::RunMapTool({"pawbeat-map"}, out, err), pawbeatmap::kExitUsage);
  EXPECT_EQ(pawbeatmap::RunMapTool({"pawbeat-map", "validate"}, out, err), pawbeatmap::kExitUsage);
  out.str("");
  EXPECT_EQ(pawbeatmap::RunMapTool({"pawbeat-map", "validate", "/nonexistent/map.csv"}, out, err),
            pawbeatmap::kExitProblems);
  EXPECT_EQ(out.str(), "/nonexistent/map.csv:0: cannot read the file\n");
}

}  // namespace
