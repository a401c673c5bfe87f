#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "game/config/BeatMapCheck.h"
#include "game/config/CsvDataTools.h"
#include "game/config/SongConfig.h"
#include "game/core/GameReset.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Every song the build packaged, as the game will load it: the MP3 opens with the game's decoder and ends within
// 2 s after the map's last row (the run's length), and the map passes every building rule.
TEST(ShippedMapsTest, EverySongPlaysAsLongAsItsMapAndTheMapIsClean) {
  pawbeat::GameReset::ResetAll();
  const fs::path maps = fs::path(PAWBEAT_BUILT_ASSETS) / "Config" / "SongConfig";
  if (!fs::is_directory(maps)) GTEST_SKIP() << "no packaged beat maps in " << maps;
  int songs = 0;
  for (const auto& entry : fs::directory_iterator(maps)) {
    if (entry.path().extension() != ".csv") continue;
    const std::string id = entry.path().stem().string();
    SCOPED_TRACE("song " + id);
    const std::string text = ReadText(entry.path());
    auto problems = pawbeat::CheckBeatMap(text, entry.path().string());
    EXPECT_TRUE(problems.empty()) << "line " << problems.front().line << ": " << problems.front().text;

    engine::LogCapture quiet;
    auto rows = pawbeat::CsvDataTools::ParseCsvData<pawbeat::SongConfig>(text, id);
    ASSERT_FALSE(rows.empty());
    const double last = rows.Values().back().time;
    auto clip = engine::AudioClip::LoadMp3File((fs::path(PAWBEAT_BUILT_ASSETS) / "mp3" / (id + ".mp3")).string());
    ASSERT_TRUE(clip && clip->Ok());
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_GT(clip->Length(), last);
    EXPECT_LE(clip->Length(), last + 2.0);
    ++songs;
  }
  EXPECT_GE(songs, 8);
}

}  // namespace
