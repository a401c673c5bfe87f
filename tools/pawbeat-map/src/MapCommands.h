#pragma once
// The subcommands of pawbeat-map. Each is one entry of the table below; adding a command means one more entry
// and its function, main() does not change.

#include <iosfwd>
#include <string>
#include <vector>

namespace pawbeatmap {

// Exit codes shared by every command.
constexpr int kExitClean = 0;     // everything asked for is fine
constexpr int kExitProblems = 1;  // the maps have problems (or a file could not be read)
constexpr int kExitUsage = 2;     // the command line was wrong

struct MapCommand {
  const char* name;
  const char* arguments;  // shown in the usage text
  const char* summary;
  int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

const std::vector<MapCommand>& MapCommands();

// `validate FILE…`: prints "FILE:LINE: problem" for every problem of every map.
int RunValidate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `inspect FILE --speed S [--daily] [--assets DIR]`: builds the track of one map with the game's track builder and
// prints it as JSON; a map that cannot be built gets its error lines on `err` and exit 1.
int RunInspect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `pack DIR --out INDEX`: checks a folder of songs (songs.csv, ID.csv maps, ID.mp3 audio) and writes the index
// of a song pack; any problem is printed and nothing is written.
int RunPack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `chart-stats [--assets DIR]`: prints what every shipped chart asks of the player's steering, one line a song.
int RunChartStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `import SONG.mp3 --difficulty normal|hard|expert [--out DIR]`: charts an MP3 and writes DIR/<stem>.csv; a
// refused song (not audio, too short or long, no steady beat) is told on `err` with exit 1.
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Dispatches argv to a command; prints the usage text on an unknown or missing command.
int RunMapTool(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err);

}  // namespace pawbeatmap
