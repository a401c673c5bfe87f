// `pawbeat-map validate FILE…`: one line per problem, "FILE:LINE: text" (LINE 0 for the whole file).

#include <fstream>
#include <ostream>
#include <sstream>

#include "CommandLine.h"
#include "MapCommands.h"
#include "game/config/BeatMapCheck.h"

namespace pawbeatmap {

// A bad or unreadable file does not end the run: the remaining files are still checked, and a
// single problem in one of them makes the exit code 1. Findings go to `out`, not `err`.
int RunValidate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App command = CommandApp("validate", "Checks beat maps against the building rules");
  std::vector<std::string> files;
  command.add_option("files", files, "Beat maps to check")->required();
  if (std::optional<int> exit = ParseCommandLine(command, args, out, err)) return *exit;
  bool clean = true;
  for (const std::string& path : files) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      out << path << ":0: cannot read the file\n";
      clean = false;
      continue;
    }
    std::stringstream text;
    // An empty file only sets the stream's fail bit; str() still gives an empty string, which is
    // checked like other text.
    text << file.rdbuf();
    for (const pawbeat::MapProblem& p : pawbeat::CheckBeatMap(text.str(), path)) {
      out << path << ":" << p.line << ": " << p.text << "\n";
      clean = false;
    }
  }
  return clean ? kExitClean : kExitProblems;
}

}  // namespace pawbeatmap
