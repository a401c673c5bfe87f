#pragma once
// One song from score to files: read and check the score, compose, write the beat map, render and encode the
// MP3. Nothing is written until everything succeeded; then each file is replaced atomically (temporary file and
// rename), so a failed run never leaves a partial song behind.

#include <string>
#include <vector>

#include "BeatMap.h"
#include "ChartMix.h"
#include "Mastering.h"
#include "SongScore.h"

namespace songcomposer {

struct SongBuildOptions {
  std::string scorePath;  // a song score, or with `effect` a sound effect's notes
  bool effect = false;
  std::string mp3Path;     // empty: no audio
  std::string mapPath;     // empty: no beat map
  std::string wavPath;     // optional uncompressed copy for listening checks
  std::string reportPath;  // optional JSON of the mix and mastering figures
  std::string soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
};

struct SongBuildResult {
  bool ok = false;
  std::string error;  // one line: what went wrong
  std::vector<BeatRow> rows;
  double lengthSeconds = 0;
  MixReport mix;
  MasteringReport mastering;
};

// Logs one error line through engine::Log on failure.
SongBuildResult BuildSong(const SongBuildOptions& options);

// The command line: `pawbeat-song-composer SCORE --mp3 FILE --map FILE [--wav FILE] [--report FILE]
// [--soundfont FILE]`, or
// `pawbeat-song-composer --effect SOUND --mp3 FILE` for a sound effect.
// Returns the process exit code.
int RunComposerCommand(int argc, const char* const* argv);

}  // namespace songcomposer
