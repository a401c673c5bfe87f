#include "charts/SongImport.h"

#include <array>
#include <filesystem>

#include "charts/AudioFeatures.h"
#include "charts/BeatMap.h"
#include "charts/HeardMelody.h"
#include "charts/MeterLevel.h"
#include "charts/Mp3Tags.h"
#include "charts/TempoGrid.h"
#include "engine/base/Log.h"

namespace pawbeat::charts {
namespace {

// Larger than any ten-minute MP3 could be (320 kbit/s is 24 MB), with room for cover art in the tag.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// Below this the onsets do not sit on one grid: a free-time piece, speech, noise.
constexpr double kSteadyStrength = 0.9;
// A chart needs a few landings a bar; fewer heard notes than this a minute is no beat to play.
constexpr double kMinNotesPerMinute = 20;
// The share of the work the decode and analysis take; the charts are the rest.
constexpr float kAnalysisShare = 0.9f;

ImportedSong Refuse(ImportedSong song, ImportRefusal refusal, const std::string& path, const std::string& why) {
  song.refusal = refusal;
  song.beatMaps = {};
  // The player's file, not the game, is at fault: a warning, and the song is simply not added.
  engine::Log::Warning("import: " + engine::QuoteForLog(path) + " refused, " + RefusalText(refusal) +
                       (why.empty() ? "" : " (" + why + ")"));
  return song;
}

uint64_t SeedOf(const ImportedSong& song, int64_t frames) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the title and the length: the same file, the same maps
  for (unsigned char c : song.title) h = (h ^ c) * 1099511628211ull;
  return h ^ static_cast<uint64_t>(frames);
}

}  // namespace

const char* RefusalText(ImportRefusal refusal) {
  switch (refusal) {
    case ImportRefusal::NotAudio:
      return "not audio";
    case ImportRefusal::TooShort:
      return "too short";
    case ImportRefusal::TooLong:
      return "too long";
    case ImportRefusal::NoSteadyBeat:
      return "no steady beat";
    case ImportRefusal::None:
      break;
  }
  return "";
}

ImportedSong ImportSong(const std::string& mp3Path, const std::function<void(float)>& progress,
                        const std::atomic<bool>& cancel) {
  auto report = [&](float share) {
    if (progress) progress(share);
  };
  ImportedSong song;
  song.title = std::filesystem::path(mp3Path).stem().string();
  std::string error;
  std::unique_ptr<engine::Mp3Decoder> decoder = OpenMp3File(mp3Path, error, kMaxFileBytes);
  if (!decoder) {
    return Refuse(song, error == "too large" ? ImportRefusal::TooLong : ImportRefusal::NotAudio, mp3Path, error);
  }
  song.durationSeconds = static_cast<double>(decoder->Frames()) / decoder->SampleRate();
  if (song.durationSeconds < kImportMinSeconds) return Refuse(song, ImportRefusal::TooShort, mp3Path, "");
  if (song.durationSeconds > kImportMaxSeconds) return Refuse(song, ImportRefusal::TooLong, mp3Path, "");
  Mp3Tags tags = ReadMp3Tags(mp3Path);
  if (!tags.title.empty()) song.title = tags.title;
  song.artist = tags.artist;
  report(0);

  std::optional<AudioFeatures> features = AnalyseMp3(*decoder, error, [&](double done) {
    report(static_cast<float>(done) * kAnalysisShare);
    return !cancel.load();
  });
  if (cancel.load()) return ImportedSong{};
  if (!features) return Refuse(song, ImportRefusal::NotAudio, mp3Path, error);
  decoder.reset();

  std::optional<TempoGrid> grid = FindTempoGrid(features->beats, features->onsets);
  if (!grid || grid->strength < kSteadyStrength) {
    return Refuse(song, ImportRefusal::NoSteadyBeat, mp3Path, grid ? "onsets off any grid" : "too few beats");
  }
  grid = AtDrumLevel(*grid, *features);
  song.bpm = grid->bpm;
  const Difficulty difficulties[] = {Difficulty::Normal, Difficulty::Hard, Difficulty::Expert};
  std::array<ChartSong, 3> charts;
  for (size_t d = 0; d < charts.size(); ++d) charts[d] = HearMelody(*features, *grid, difficulties[d]);
  if (charts[0].melody.size() < kMinNotesPerMinute * song.durationSeconds / 60) {
    return Refuse(song, ImportRefusal::NoSteadyBeat, mp3Path, "too few notes on the beat");
  }
  const uint64_t seed = SeedOf(song, static_cast<int64_t>(song.durationSeconds * 1000));
  for (size_t d = 0; d < song.beatMaps.size(); ++d) {
    if (cancel.load()) return ImportedSong{};
    song.beatMaps[d] = BeatMapCsv(BuildBeatMap(charts[d], difficulties[d], seed));
    report(kAnalysisShare + (1 - kAnalysisShare) * static_cast<float>(d + 1) / song.beatMaps.size());
  }
  engine::Log::Info("import: " + engine::QuoteForLog(mp3Path) + ": \"" + song.title + "\" at " +
                    std::to_string(song.bpm) + " bpm (grid strength " + std::to_string(grid->strength) + "), " +
                    std::to_string(charts[2].melody.size()) + " notes heard");
  return song;
}

}  // namespace pawbeat::charts
