/*
 * Renders a short score through BuildSong and checks the files it leaves, then feeds bad input to
 * RunComposerCommand and checks exit codes and logged errors. The fixture builds the song twice
 * before its first test runs, and its three tests only read those results and files, so their
 * order does not matter. Decoding and onset measuring come from the songtest helpers. The command
 * test shares nothing with the fixture and uses another folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SongBuild.h"
#include "SongCheck.h"
#include "TestScores.h"
#include "engine/base/Log.h"
#include "support/TestTempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace songcomposer;

class SongBuildTest : public ::testing::Test {
 protected:
  // The short song is rendered once for the whole suite, twice over, into its own folder.
  static void SetUpTestSuite() {
    dir_ = new fs::path(pawbeat::testsupport::TestTempPath("song-composer-test"));
    fs::create_directories(*dir_);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // score before BuildSong reads it.
    std::ofstream(*dir_ / "score.json") << songtest::ShortScore();
    for (const char* run : {"a", "b"}) {
      SongBuildOptions options;
      options.scorePath = (*dir_ / "score.json").string();
      options.mp3Path = (*dir_ / run / "song.mp3").string();
      options.mapPath = (*dir_ / run / "song.csv").string();
      results_[run[0] - 'a'] = BuildSong(options);
    }
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(*dir_, ec);
    delete dir_;
  }
  static fs::path Path(const char* run, const char* file) { return *dir_ / run / file; }

  static fs::path* dir_;
  static SongBuildResult results_[2];
};

fs::path* SongBuildTest::dir_ = nullptr;
SongBuildResult SongBuildTest::results_[2];

TEST_F(SongBuildTest, SameScoreGivesTheSameBytes) {
  ASSERT_TRUE(results_[0].ok) << results_[0].error;
  ASSERT_TRUE(results_[1].ok) << results_[1].error;
  std::string mp3 = songtest::ReadFile(Path("a", "song.mp3").string());
  // ReadFile gives an empty string for a missing file, and two empty strings would match, so the
  // size is checked before the bytes are compared.
  EXPECT_GT(mp3.size(), 100000u);
  EXPECT_EQ(mp3, songtest::ReadFile(Path("b", "song.mp3").string()));
  EXPECT_EQ(songtest::ReadFile(Path("a", "song.csv").string()), songtest::ReadFile(Path("b", "song.csv").string()));
  EXPECT_FALSE(fs::exists(Path("a", "song.mp3.part")));
}

// The MP3 carries the LAME Info tag and decodes gaplessly to the rendered length, ending shortly after the map.
TEST_F(SongBuildTest, Mp3IsTaggedAndAsLongAsTheSong) {
  std::string mp3 = songtest::ReadFile(Path("a", "song.mp3").string());
  ASSERT_GT(mp3.size(), 200u);
  EXPECT_NE(mp3.substr(0, 200).find("Info"), std::string::npos);
  EXPECT_NE(mp3.substr(0, 200).find("LAME"), std::string::npos);
  auto audio = songtest::DecodeMp3(Path("a", "song.mp3").string());
  ASSERT_TRUE(audio.ok);
  // 2 ms is about 88 samples at 44100 Hz, far less than one MP3 frame of 1152 samples (26 ms), so
  // a whole frame of leftover padding would fail here.
  EXPECT_NEAR(audio.Seconds(), results_[0].lengthSeconds, 0.002);
  double lastRow = results_[0].rows.back().time;
  EXPECT_GT(audio.Seconds(), lastRow);
  EXPECT_LT(audio.Seconds(), lastRow + 2.0);
  // 160 kbit/s is 20000 bytes a second.
  EXPECT_NEAR(static_cast<double>(mp3.size()) / audio.Seconds(), 20000.0, 400.0);
}

// The ear test: every landing and slide point has a note onset under it in the decoded audio. A map moved by
// 60 ms is clearly worse, which shows the measure can tell.
TEST_F(SongBuildTest, TilesSitOnHeardOnsets) {
  auto audio = songtest::DecodeMp3(Path("a", "song.mp3").string());
  ASSERT_TRUE(audio.ok);
  auto curve = songtest::ComputeOnsets(audio);
  auto times = songtest::HeardTimes(results_[0].rows);
  ASSERT_GT(times.size(), 20u);
  double error = songtest::MeanOnsetError(curve, times);
  EXPECT_LT(error, 0.015);
  std::vector<double> shifted;
  // The default search window is 40 ms, so after a 60 ms shift it starts 20 ms past the true time
  // and can no longer reach the onset that belonged there.
  for (double t : times) shifted.push_back(t + 0.06);
  EXPECT_GT(songtest::MeanOnsetError(curve, shifted), error + 0.01);
}

TEST(SongCommandTest, BadScoreFailsWithOneLineAndWritesNothing) {
  std::string text = songtest::ShortScore();
  // 12 is the length of the text being replaced. The result is still valid JSON, so the failure
  // comes from the type of the value and not from the syntax.
  text.replace(text.find("\"tempo\": 132"), 12, "\"tempo\": \"fast\"");
  fs::path dir = pawbeat::testsupport::TestTempPath("song-command-test");
  fs::create_directories(dir);
  fs::path score = dir / "bad.json";
  std::ofstream(score) << text;
  fs::path out = dir / "bad";
  std::string mp3 = (out / "bad.mp3").string(), map = (out / "bad.csv").string();
  const char* argv[] = {"pawbeat-song-composer", score.c_str(), "--mp3", mp3.c_str(), "--map", map.c_str()};
  engine::LogCapture capture;
  engine::Log::SetEcho(false);
  int code = RunComposerCommand(6, argv);
  // Echo comes back on before the assertions, because a failing ASSERT returns at once and would
  // leave it off for later tests.
  engine::Log::SetEcho(true);
  EXPECT_EQ(code, 1);
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_EQ(capture.Errors()[0],
            "song-composer: " + score.string() + ": \"tempo\" must be a number from 50.00 to 220.0");
  EXPECT_FALSE(fs::exists(out));

  // Clearing makes the next count cover just the two commands below, one error apiece: exit code 1
  // for an unreadable score, 2 for an option without its value.
  capture.Clear();
  const char* missing[] = {"pawbeat-song-composer", "/nonexistent/score.json", "--map", map.c_str()};
  engine::Log::SetEcho(false);
  EXPECT_EQ(RunComposerCommand(4, missing), 1);
  const char* usage[] = {"pawbeat-song-composer", "--mp3"};
  EXPECT_EQ(RunComposerCommand(2, usage), 2);
  engine::Log::SetEcho(true);
  ASSERT_EQ(capture.Errors().size(), 2u);
  EXPECT_EQ(capture.Errors()[0], "song-composer: /nonexistent/score.json: cannot read the score");
  EXPECT_FALSE(fs::exists(out));
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
