/*
 * Turns a command line into a call of one subcommand and hands its exit code back to the caller.
 * The table drives both the lookup and the usage text, so a new entry is listed and reachable at
 * once. Help that was asked for goes to the normal output with code 0, while a missing or unknown
 * command prints it to the error stream with code 2.
 */
#include "MapCommands.h"

#include <ostream>

#include "PawbeatVersion.h"

namespace pawbeatmap {
namespace {

void PrintUsage(std::ostream& err) {
  err << "usage: pawbeat-map COMMAND ARGS…\n";
  for (const MapCommand& c : MapCommands()) err << "  " << c.name << " " << c.arguments << "  " << c.summary << "\n";
}

}  // namespace

const std::vector<MapCommand>& MapCommands() {
  // Built once on the first call and kept for the whole run, so the returned reference stays
  // valid.
  static const std::vector<MapCommand> kCommands = {
      {"validate", "FILE…", "check beat maps against the building rules; exit 1 when any has a problem", &RunValidate},
      {"inspect", "FILE --speed S [--daily] [--assets DIR]",
       "build the track of one beat map and print its tiles, items and timing answers as JSON", &RunInspect},
      {"pack", "DIR --out INDEX", "check a folder of songs and write the index of a song pack", &RunPack},
      {"chart-stats", "[--assets DIR]",
       "measure the steering every shipped chart asks for: still-cat share, reach, step, speed", &RunChartStats},
      {"import", "SONG.mp3 --difficulty normal|hard|expert [--out DIR]",
       "chart an MP3 from its audio and write DIR/<stem>.csv", &RunImport},
  };
  return kCommands;
}

int RunMapTool(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  if (argv.size() < 2) {
    PrintUsage(err);
    return kExitUsage;
  }
  if (argv[1] == "--help" || argv[1] == "-h" || argv[1] == "help") {
    PrintUsage(out);
    return 0;
  }
  if (argv[1] == "--version") {
    out << "pawbeat-map " << PAWBEAT_VERSION << "\n";
    return 0;
  }
  for (const MapCommand& c : MapCommands()) {
    // The program and command names are cut off: "pawbeat-map validate a.csv" passes just
    // {"a.csv"}.
    if (argv[1] == c.name) return c.run(std::vector<std::string>(argv.begin() + 2, argv.end()), out, err);
  }
  err << "pawbeat-map: unknown command \"" << argv[1] << "\"\n";
  PrintUsage(err);
  return kExitUsage;
}

}  // namespace pawbeatmap
