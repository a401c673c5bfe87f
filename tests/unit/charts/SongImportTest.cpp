// Importing an MP3: files that are no song are refused with the right reason, and a song with a steady beat gets
// three buildable maps, its tag's title and artist and its tempo. The fixtures are made here: tones and clicks
// encoded by the composer's LAME encoder (about 2 s in all).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "Mp3Encoder.h"
#include "charts/SongImport.h"
#include "game/config/BeatMapCheck.h"
#include "support/TestTempFolder.h"

namespace pawbeat::charts {
namespace {

namespace fs = std::filesystem;

// A song to import: `seconds` of a note every `beat` seconds (sine bursts with a click, walking up and down a
// scale), or at random moments when `beat` is 0, or silence when `beat` is negative.
std::vector<int16_t> Tune(double seconds, double beat, int rate = 44100, unsigned seed = 3) {
  std::vector<int16_t> pcm(static_cast<size_t>(seconds * rate) * 2, 0);
  if (beat < 0) return pcm;
  std::mt19937 random(seed);
  std::vector<double> starts;
  for (double t = 0.25; t<seconds - 1; t += beat> 0 ? beat : std::uniform_real_distribution<>(0.13, 0.9)(random)) {
    starts.push_back(t);
  }
  const int scale[] = {0, 2, 4, 5, 7, 9, 11, 12, 11, 9, 7, 5, 4, 2};
  for (size_t n = 0; n < starts.size(); ++n) {
    const double hz = 440.0 * std::pow(2.0, scale[n % 14] / 12.0);
    const size_t from = static_cast<size_t>(starts[n] * rate);
    for (size_t i = 0; i < static_cast<size_t>(0.25 * rate) && from + i < pcm.size() / 2; ++i) {
      const double t = static_cast<double>(i) / rate;
      double v = 0.4 * std::exp(-t * 9) * std::sin(2 * M_PI * hz * t);
      if (n % 2 == 0 && i < 200) v += 0.3 * (i % 7 < 3 ? 1 : -1) * (1 - i / 200.0);  // a click on the beat
      pcm[2 * (from + i)] = pcm[2 * (from + i) + 1] = static_cast<int16_t>(std::clamp(v, -1.0, 1.0) * 32000);
    }
  }
  return pcm;
}

// An ID3v2.3 tag with a title and an artist.
std::vector<unsigned char> Id3(const std::string& title, const std::string& artist) {
  std::vector<unsigned char> frames;
  for (auto [id, text] : {std::pair<std::string, std::string>{"TIT2", title}, {"TPE1", artist}}) {
    const uint32_t size = static_cast<uint32_t>(text.size() + 1);
    frames.insert(frames.end(), id.begin(), id.end());
    for (int shift : {24, 16, 8, 0}) frames.push_back(static_cast<unsigned char>(size >> shift));
    frames.insert(frames.end(), {0, 0, 0});  // flags, then ISO-8859-1
    frames.insert(frames.end(), text.begin(), text.end());
  }
  std::vector<unsigned char> tag = {'I', 'D', '3', 3, 0, 0};
  const uint32_t size = static_cast<uint32_t>(frames.size());
  for (int shift : {21, 14, 7, 0}) tag.push_back(static_cast<unsigned char>((size >> shift) & 0x7F));
  tag.insert(tag.end(), frames.begin(), frames.end());
  return tag;
}

std::string WriteSong(const std::string& name, const std::vector<int16_t>& pcm, int rate,
                      const std::vector<unsigned char>& tag = {}) {
  songcomposer::Mp3Result mp3 = songcomposer::EncodeMp3(pcm, rate);
  EXPECT_TRUE(mp3.ok) << mp3.error;
  const std::string path = testsupport::TestTempPath("pawbeat-import-" + name + ".mp3").string();
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(tag.data()), static_cast<std::streamsize>(tag.size()));
  file.write(reinterpret_cast<const char*>(mp3.bytes.data()), static_cast<std::streamsize>(mp3.bytes.size()));
  return path;
}

ImportedSong Import(const std::string& path) {
  std::atomic<bool> cancel{false};
  return ImportSong(path, {}, cancel);
}

TEST(SongImportTest, WhatIsNoSongIsRefusedWithItsReason) {
  const std::string text = testsupport::TestTempPath("pawbeat-import-notes.mp3").string();
  std::ofstream(text) << "id,time,pos_x,type,other\nthis is a text file\n";
  struct Case {
    const char* what;
    std::string path;
    ImportRefusal refusal;
  } cases[] = {
      {"a text file named .mp3", text, ImportRefusal::NotAudio},
      {"a missing file", "/nonexistent/song.mp3", ImportRefusal::NotAudio},
      {"ten seconds of a steady tune", WriteSong("short", Tune(10, 0.5), 44100), ImportRefusal::TooShort},
      {"ten minutes and more of silence", WriteSong("long", Tune(601, -1, 8000), 8000), ImportRefusal::TooLong},
      {"forty seconds of silence", WriteSong("silence", Tune(40, -1), 44100), ImportRefusal::NoSteadyBeat},
      {"forty seconds of notes at random moments", WriteSong("random", Tune(40, 0), 44100),
       ImportRefusal::NoSteadyBeat},
  };
  for (const Case& c : cases) {
    ImportedSong song = Import(c.path);
    EXPECT_EQ(RefusalText(song.refusal), std::string(RefusalText(c.refusal))) << c.what;
    for (const std::string& map : song.beatMaps) EXPECT_TRUE(map.empty()) << c.what;
    if (c.path.front() != '/' || fs::exists(c.path)) fs::remove(c.path);
  }
}

TEST(SongImportTest, ASteadyTuneGetsThreeBuildableMapsItsTagAndItsTempo) {
  const std::string path = WriteSong("steady", Tune(45, 0.5), 44100, Id3("Night Drive", "Tabby"));
  std::vector<float> progress;
  std::atomic<bool> cancel{false};
  ImportedSong song = ImportSong(
      path, [&](float p) { progress.push_back(p); }, cancel);
  ASSERT_EQ(song.refusal, ImportRefusal::None) << RefusalText(song.refusal);
  EXPECT_EQ(song.title, "Night Drive");
  EXPECT_EQ(song.artist, "Tabby");
  EXPECT_NEAR(song.durationSeconds, 45, 0.05);
  EXPECT_NEAR(song.bpm, 120, 1.2);
  size_t lastRows = 0;
  for (size_t d = 0; d < song.beatMaps.size(); ++d) {
    const std::string& map = song.beatMaps[d];
    EXPECT_EQ(map.rfind("id,time,pos_x,type,other\n", 0), 0u) << d;
    for (const MapProblem& p : CheckBeatMap(map, "imported")) ADD_FAILURE() << d << ":" << p.line << ": " << p.text;
    const size_t rows = static_cast<size_t>(std::count(map.begin(), map.end(), '\n'));
    EXPECT_GE(rows, lastRows) << "a harder map has no fewer rows";
    lastRows = rows;
  }
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);

  // Without a tag the title is the file's name; cancelling returns at once with nothing.
  const std::string untagged = WriteSong("Untagged Song", Tune(35, 0.5), 44100);
  EXPECT_EQ(Import(untagged).title, "pawbeat-import-Untagged Song");
  cancel = true;
  ImportedSong cancelled = ImportSong(path, {}, cancel);
  EXPECT_EQ(cancelled.refusal, ImportRefusal::None);
  for (const std::string& map : cancelled.beatMaps) EXPECT_TRUE(map.empty());
  fs::remove(path);
  fs::remove(untagged);
}

}  // namespace
}  // namespace pawbeat::charts
