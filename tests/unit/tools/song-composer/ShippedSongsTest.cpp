#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "Composer.h"
#include "SongCheck.h"
#include "engine/base/Log.h"
#include "game/config/CsvDataTools.h"
#include "game/config/SongConfig.h"
#include "game/core/GameReset.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ShippedSongIds() {
  std::vector<std::string> ids;
  for (const auto& entry : fs::directory_iterator(SONG_COMPOSER_SCORES_DIR)) {
    if (entry.path().extension() == ".json") ids.push_back(entry.path().stem().string());
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The loudness (LUFS) of each section of a song, measured on its MP3 from the section times of its composition.
std::vector<double> SectionLoudness(const std::string& id, const songtest::DecodedAudio& audio) {
  std::string error;
  auto score = songcomposer::ParseSongScore(
      songtest::ReadFile((fs::path(SONG_COMPOSER_SCORES_DIR) / (id + ".json")).string()), error);
  if (!score) return {};
  songcomposer::Composition c = songcomposer::Compose(*score);
  std::vector<double> out;
  for (const auto& span : c.sections) {
    auto from = static_cast<size_t>(c.grid.Seconds(span.startBeat) * audio.sampleRate);
    auto to = std::min(audio.stereo.Frames(), static_cast<size_t>(c.grid.Seconds(span.endBeat) * audio.sampleRate));
    songcomposer::StereoBuffer part;
    part.left.assign(audio.stereo.left.begin() + static_cast<long>(from),
                     audio.stereo.left.begin() + static_cast<long>(to));
    part.right.assign(audio.stereo.right.begin() + static_cast<long>(from),
                      audio.stereo.right.begin() + static_cast<long>(to));
    out.push_back(songcomposer::MeasureLoudness(part, audio.sampleRate, songcomposer::kIntegrated).integrated);
  }
  return out;
}

// Every song the build packaged: its MP3 decodes, ends within 2 s after the map's last row, its map is buildable,
// and its tiles sit on onsets in the audio.
TEST(ShippedSongsTest, EverySongDecodesFitsItsMapAndIsInTime) {
  pawbeat::GameReset::ResetAll();
  auto ids = ShippedSongIds();
  ASSERT_GE(ids.size(), 6u);
  int contrasted = 0;  // songs whose quietest and loudest sections differ by 3 LU or more
  for (const std::string& id : ids) {
    SCOPED_TRACE("song " + id);
    fs::path mp3 = fs::path(SONG_COMPOSER_ASSETS_DIR) / "mp3" / (id + ".mp3");
    fs::path map = fs::path(SONG_COMPOSER_ASSETS_DIR) / "Config" / "SongConfig" / (id + ".csv");
    std::string error;
    auto rows = songtest::ParseBeatMapCsv(songtest::ReadFile(map.string()), error);
    ASSERT_TRUE(error.empty()) << error;
    {  // the game's own reader takes every row without a complaint
      engine::LogCapture capture;
      engine::Log::SetEcho(false);
      auto table = pawbeat::CsvDataTools::ParseCsvData<pawbeat::SongConfig>(songtest::ReadFile(map.string()), id);
      engine::Log::SetEcho(true);
      EXPECT_EQ(table.size(), rows.size());
      EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
    }
    auto problems = songtest::CheckBeatMapRules(rows);
    EXPECT_TRUE(problems.empty()) << problems.front();
    auto audio = songtest::DecodeMp3(mp3.string());
    ASSERT_TRUE(audio.ok) << mp3;
    double last = rows.back().time;
    EXPECT_GT(audio.Seconds(), last);
    EXPECT_LE(audio.Seconds(), last + 2.0);
    EXPECT_GT(audio.sideCorrelation, 0.2);  // still the same song on a mono phone speaker
    EXPECT_GE(audio.Seconds(), 60.0);
    EXPECT_LE(audio.Seconds(), 150.0);
    double onsetError = songtest::MeanOnsetError(songtest::ComputeOnsets(audio), songtest::HeardTimes(rows));
    EXPECT_LT(onsetError, 0.015);
    // Every landing is heard: a detector finds an onset within 30 ms of nearly every tile and slide point.
    std::vector<double> tiles, points;
    for (size_t i = 1; i < rows.size(); ++i) {
      const std::string& t = rows[i].type;
      if (t == "e3")
        points.push_back(rows[i].time);
      else if (t != "d2" && t != "e2" && t != "d3")
        tiles.push_back(songcomposer::HeardTime(rows[i]));
    }
    auto onsets = songtest::DetectOnsets(audio);
    double tileCoverage = songtest::OnsetCoverage(onsets, tiles),
           pointCoverage = songtest::OnsetCoverage(onsets, points);
    EXPECT_GE(tileCoverage, 0.99);
    EXPECT_GE(pointCoverage, 0.95);
    // Mixed for the chart, measured on the stems while the song was rendered: at every tile and slide point the
    // lead is at least as loud as the loudest other stem.
    auto report = nlohmann::json::parse(
        songtest::ReadFile((fs::path(SONG_COMPOSER_REPORTS_DIR) / (id + ".json")).string()), nullptr, false);
    ASSERT_TRUE(report.is_object());
    double leadMargin = report.value("minLeadMarginDb", -99.0);
    EXPECT_GE(leadMargin, 0.0);
    EXPECT_GT(report.value("chartedMoments", 0), static_cast<int>(tiles.size() / 2));
    // Mastered: every song equally loud, and no inter-sample peak near full scale after decoding.
    auto loudness = songcomposer::MeasureLoudness(
        audio.stereo, audio.sampleRate, songcomposer::kIntegrated | songcomposer::kRange | songcomposer::kTruePeak);
    EXPECT_NEAR(loudness.integrated, -15.0, 1.0);
    EXPECT_LE(loudness.truePeak, -1.0);
    auto sections = SectionLoudness(id, audio);
    ASSERT_FALSE(sections.empty());
    double contrast =
        *std::max_element(sections.begin(), sections.end()) - *std::min_element(sections.begin(), sections.end());
    contrasted += contrast >= 3.0;
    std::cout << "song " << id << ": " << audio.Seconds() << " s, " << rows.size() << " rows, mean onset error "
              << onsetError * 1000.0 << " ms, left/right correlation " << audio.sideCorrelation << ", "
              << loudness.integrated << " LUFS, " << loudness.truePeak << " dBTP, LRA " << loudness.range
              << " LU, onsets under " << tileCoverage * 100 << " % of " << tiles.size() << " tiles and "
              << pointCoverage * 100 << " % of " << points.size() << " slide points, lead over the band by "
              << report.value("medianLeadMarginDb", 0.0) << " dB (median), " << leadMargin << " dB (least), sections "
              << contrast << " LU apart\n";
  }
  // Sections that change: in at least half the songs the loudest section is 3 LU above the quietest.
  EXPECT_GE(2 * contrasted, static_cast<int>(ids.size()));
}

}  // namespace

namespace {

// Every sound effect the build packaged under Audio/ decodes to a short sound as loud as the songs around it
// (by its loudest 400 ms), under the same peak ceiling, and still there when a phone speaker sums it to mono.
TEST(ShippedSongsTest, EverySoundEffectDecodesAndIsAudible) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(SONG_COMPOSER_SCORES_DIR).parent_path() / "sounds")) {
    if (entry.path().extension() != ".json") continue;
    std::string name = entry.path().stem().string();
    SCOPED_TRACE("sound " + name);
    auto audio = songtest::DecodeMp3((fs::path(SONG_COMPOSER_ASSETS_DIR) / "Audio" / (name + ".mp3")).string());
    ASSERT_TRUE(audio.ok);
    EXPECT_GT(audio.Seconds(), 0.1);
    EXPECT_LT(audio.Seconds(), 3.0);
    using namespace songcomposer;
    LoudnessFigures stereo = MeasureLoudness(audio.stereo, audio.sampleRate, kMomentary | kTruePeak);
    StereoBuffer mono{audio.mono, audio.mono};  // both speakers play (L+R)/2
    LoudnessFigures summed = MeasureLoudness(mono, audio.sampleRate, kMomentary);
    EXPECT_NEAR(stereo.maxMomentary, -15.0, 1.0);
    EXPECT_LE(stereo.truePeak, -1.0);
    EXPECT_GT(audio.sideCorrelation, 0.5);
    EXPECT_GT(summed.maxMomentary, stereo.maxMomentary - 3.0);  // mono loses at most half of the power
    std::cout << "sound " << name << ": " << stereo.maxMomentary << " LUFS (loudest 400 ms), mono "
              << summed.maxMomentary << ", " << stereo.truePeak << " dBTP, correlation " << audio.sideCorrelation
              << "\n";
    ++count;
  }
  EXPECT_GE(count, 8);
}

}  // namespace
