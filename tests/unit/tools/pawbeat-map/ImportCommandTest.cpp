// `pawbeat-map import`: a shipped song (its own map set aside) comes out as a map `validate` passes, in the folder
// asked for; a file that is no song is refused with its reason and leaves nothing; a wrong command line is a usage
// error. About half a second (one 80 s song).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MapCommands.h"
#include "support/TestTempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(ImportCommandTest, ASongBecomesAValidMapAndWhatIsNoSongIsRefused) {
  const fs::path song = fs::path(PAWBEAT_BUILT_ASSETS) / "mp3" / "1001.mp3";
  if (!fs::exists(song)) GTEST_SKIP() << "no packaged songs in " << PAWBEAT_BUILT_ASSETS;
  const fs::path out = pawbeat::testsupport::TestTempPath("import-command");
  fs::remove_all(out);
  std::ostringstream said, complaints;
  ASSERT_EQ(
      pawbeatmap::RunMapTool({"pawbeat-map", "import", song.string(), "--difficulty", "hard", "--out", out.string()},
                             said, complaints),
      pawbeatmap::kExitClean)
      << complaints.str();
  const fs::path map = out / "1001.csv";
  EXPECT_NE(said.str().find("wrote " + map.string()), std::string::npos) << said.str();
  std::ostringstream ignored, problems;
  EXPECT_EQ(pawbeatmap::RunMapTool({"pawbeat-map", "validate", map.string()}, ignored, problems),
            pawbeatmap::kExitClean)
      << problems.str();

  const fs::path text = out / "notes.mp3";
  std::ofstream(text) << "id,time,pos_x,type,other\n";
  std::ostringstream refusal;
  EXPECT_EQ(
      pawbeatmap::RunMapTool({"pawbeat-map", "import", text.string(), "--difficulty", "normal", "--out", out.string()},
                             ignored, refusal),
      pawbeatmap::kExitProblems);
  EXPECT_NE(refusal.str().find("refused, not audio"), std::string::npos) << refusal.str();
  EXPECT_FALSE(fs::exists(out / "notes.csv"));

  for (const std::vector<std::string>& wrong :
       std::vector<std::vector<std::string>>{{"pawbeat-map", "import", song.string()},
                                             {"pawbeat-map", "import", song.string(), "--difficulty", "insane"},
                                             {"pawbeat-map", "import", "--difficulty", "hard"}}) {
    std::ostringstream usage;
    EXPECT_EQ(pawbeatmap::RunMapTool(wrong, ignored, usage), pawbeatmap::kExitUsage) << wrong.back();
  }
  fs::remove_all(out);
}

}  // namespace
