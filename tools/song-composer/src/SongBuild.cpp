/*
 * Turns the command line into one run: the score or sound effect is parsed into a Composition, and
 * the requested outputs are built in memory as pairs of path and bytes. A song also gets beat
 * rows, and the times taken from them steer articulation and mixing, so the beat map is built
 * before the audio. WriteAll comes last, so an error in parsing, rendering or encoding leaves the
 * output paths untouched. Failures travel back as a SongBuildResult whose ok is false, which
 * RunComposerCommand turns into the exit code.
 */
#include "SongBuild.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Composer.h"
#include "Mp3Encoder.h"
#include "PawbeatVersion.h"
#include "SoundEffect.h"
#include "SynthRenderer.h"
#include "engine/base/Log.h"

namespace songcomposer {
namespace {

namespace fs = std::filesystem;

// An empty file still counts as read; its empty text is then rejected by the JSON parser.
bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// Expects interleaved stereo, so 1000 frames are 2000 samples and 4000 data bytes. The RIFF size
// leaves out the first 8 bytes of the file: 36 header bytes plus 4000 gives 4036, in a file of
// 4044 bytes.
std::string WavBytes(const std::vector<int16_t>& pcm) {
  // WAV stores numbers low byte first: 4036 (0x0FC4) becomes C4 0F 00 00.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  uint32_t data = static_cast<uint32_t>(pcm.size() * 2);
  std::string out = "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + u16(1) + u16(2) + u32(kSampleRate) +
                    u32(kSampleRate * 4) + u16(4) + u16(16) + "data" + u32(data);
  // The samples are copied as they lie in memory, which matches the WAV byte order on a
  // little-endian machine.
  out.append(reinterpret_cast<const char*>(pcm.data()), data);
  return out;
}

struct PendingFile {
  std::string path;
  std::string bytes;
};

// Writes every file to a temporary name first; renames only when all were written.
bool WriteAll(const std::vector<PendingFile>& files, std::string& error) {
  std::vector<std::string> temps;
  // Removal errors are ignored so that the first error stays the one reported. A temporary file
  // that was already renamed is simply no longer there.
  auto cleanup = [&temps] {
    std::error_code ec;
    for (const auto& t : temps) fs::remove(t, ec);
  };
  for (const PendingFile& f : files) {
    std::error_code ec;
    fs::path target(f.path);
    // The result is not checked here, because a missing directory makes the open below fail.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string temp = f.path + ".part";
    // Recorded before the file is opened, so cleanup also covers a half-written one.
    temps.push_back(temp);
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    out.close();
    // Closing flushes the stream, so this one test catches a failed open, write or flush.
    if (!out) {
      error = "cannot write " + f.path;
      cleanup();
      return false;
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    std::error_code ec;
    // The loop above pushed one temporary name per file, in order, so the same index pairs them.
    fs::rename(temps[i], files[i].path, ec);
    if (ec) {
      error = "cannot replace " + files[i].path + ": " + ec.message();
      cleanup();
      return false;
    }
  }
  return true;
}

// Where the player lands or passes a point: every tile opening and every slide point, after the first tile.
std::vector<double> ChartedTimes(const std::vector<BeatRow>& rows) {
  std::vector<double> times;
  for (size_t i = 1; i < rows.size(); ++i) {
    const std::string& t = rows[i].type;
    if (t != "d2" && t != "e2" && t != "d3") times.push_back(HeardTime(rows[i]));
  }
  return times;
}

// The heard spans of the slide tiles: from the slide's opening to its end.
std::vector<Span> SlideSpans(const std::vector<BeatRow>& rows) {
  std::vector<Span> spans;
  for (const BeatRow& r : rows) {
    // A span starts with no length and is stretched by each e2 that follows: e1 at 2.0 s, then e2
    // at 2.5 s and 3.0 s, gives 2.0 to 3.0. An e2 before any e1 is ignored.
    if (r.type == "e1") spans.push_back({HeardTime(r), HeardTime(r)});
    if (r.type == "e2" && !spans.empty()) spans.back().to = HeardTime(r);
  }
  return spans;
}

// The figures a listening check starts from, as a small JSON object.
std::string ReportJson(const SongBuildResult& r) {
  char text[512];
  std::snprintf(text, sizeof text,
                "{\"lengthSeconds\": %.2f, \"leadGainDb\": %.2f, \"maxDuckDb\": %.2f, \"chartedMoments\": %d, "
                "\"medianLeadMarginDb\": %.2f, \"minLeadMarginDb\": %.2f, \"leadOnTopShare\": %.4f, "
                "\"masterGainDb\": %.2f}\n",
                r.lengthSeconds, r.mix.leadGainDb, r.mix.maxDuckDb, r.mix.moments, r.mix.medianMarginDb,
                r.mix.minMarginDb, r.mix.shareOnTop, r.mastering.gainDb);
  return text;
}

// Starts from a fresh result, so ok stays false and rows gathered so far are dropped. It also
// logs, so callers of BuildSong need not report the error again.
SongBuildResult Fail(const SongBuildOptions& options, const std::string& error) {
  SongBuildResult result;
  result.error = options.scorePath + ": " + error;
  engine::Log::Error("song-composer: " + result.error);
  return result;
}

}  // namespace

SongBuildResult BuildSong(const SongBuildOptions& options) {
  std::string text;
  if (!ReadText(options.scorePath, text)) return Fail(options, "cannot read the score");
  std::string error;
  SongBuildResult result;
  Composition composition;
  // An effect leaves result.rows empty, so the later steps get no charted times and no slide
  // spans.
  if (options.effect) {
    auto effect = ParseSoundEffect(text, error);
    if (!effect) return Fail(options, error);
    composition = *effect;
  } else {
    auto score = ParseSongScore(text, error);
    if (!score) return Fail(options, error);
    composition = Compose(*score);
    result.rows = BuildBeatMap(composition, score->difficulty, score->seed);
    if (result.rows.size() < 9) return Fail(options, "the song is too short for a beat map (fewer than 9 tiles)");
  }
  result.lengthSeconds = composition.LengthSeconds();

  std::vector<PendingFile> files;
  if (!options.mapPath.empty()) files.push_back({options.mapPath, BeatMapCsv(result.rows)});
  // One render serves both audio formats. With neither path set it is skipped, so a beat map alone
  // needs no sound font.
  if (!options.mp3Path.empty() || !options.wavPath.empty()) {
    // Must come before the render, which schedules its note events from this composition.
    ArticulateChartedNotes(composition, ChartedTimes(result.rows));
    RenderResult audio =
        RenderComposition(composition, options.soundFont, ChartedTimes(result.rows), SlideSpans(result.rows));
    if (!audio.ok) return Fail(options, audio.error);
    result.mix = audio.mix;
    result.mastering = audio.mastering;
    if (!options.mp3Path.empty()) {
      Mp3Result mp3 = EncodeMp3(audio.pcm, kSampleRate);
      if (!mp3.ok) return Fail(options, mp3.error);
      files.push_back({options.mp3Path, std::string(mp3.bytes.begin(), mp3.bytes.end())});
    }
    if (!options.wavPath.empty()) files.push_back({options.wavPath, WavBytes(audio.pcm)});
  }
  // Comes after the audio step, which fills in the mix and mastering figures; without audio they
  // keep their defaults.
  if (!options.reportPath.empty()) files.push_back({options.reportPath, ReportJson(result)});
  if (!WriteAll(files, error)) return Fail(options, error);
  result.ok = true;
  return result;
}

int RunComposerCommand(int argc, const char* const* argv) {
  constexpr const char* kUsage =
      "pawbeat-song-composer SCORE --mp3 FILE --map FILE [--wav FILE] [--report FILE] "
      "[--soundfont FILE], or --effect SOUND --mp3 FILE";
  CLI::App app{"pawbeat-song-composer: composes one song from its score into an MP3 and a beat map"};
  app.set_version_flag("--version", "pawbeat-song-composer " PAWBEAT_VERSION);
  SongBuildOptions options;
  std::string effect;
  app.add_option("score", options.scorePath, "Score of the song (JSON)");
  app.add_option("--effect", effect, "Notes of a sound effect, rendered instead of a song");
  app.add_option("--mp3", options.mp3Path, "MP3 to write");
  app.add_option("--map", options.mapPath, "Beat map to write");
  app.add_option("--wav", options.wavPath, "Unencoded mix to write, for listening checks");
  app.add_option("--report", options.reportPath, "Mix and mastering figures to write (JSON)");
  app.add_option("--soundfont", options.soundFont, "SoundFont to render with instead of the default");
  // CLI11 derives Success from ParseError, so Success must be caught first, or --help would be
  // logged as an error and return 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& done) {
    return app.exit(done);  // --help or --version
  } catch (const CLI::ParseError& e) {
    engine::Log::Error(std::string("song-composer: ") + e.what() + " (usage: " + kUsage + ")");
    return 2;
  }
  // The effect's path moves into scorePath, so BuildSong reads either kind of input through one
  // field.
  if (!effect.empty()) {
    if (!options.scorePath.empty()) {
      engine::Log::Error(std::string("song-composer: a sound effect takes no score (usage: ") + kUsage + ")");
      return 2;
    }
    options.effect = true;
    options.scorePath = effect;
  }
  if (options.scorePath.empty()) {
    engine::Log::Error(std::string("song-composer: the score is missing (usage: ") + kUsage + ")");
    return 2;
  }
  SongBuildResult result = BuildSong(options);
  // Exit code 1 means the build failed; 2 is kept for a wrong command line.
  return result.ok ? 0 : 1;
}

}  // namespace songcomposer
