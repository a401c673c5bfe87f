/*
 * Gives the commands a shared way to build their parser and to map help, bad arguments and success
 * to an exit code or none.
 */
#include "CommandLine.h"

#include <ostream>

#include "MapCommands.h"

namespace pawbeatmap {

CLI::App CommandApp(const std::string& name, const std::string& summary) {
  return CLI::App{summary, "pawbeat-map " + name};
}

std::optional<int> ParseCommandLine(CLI::App& command, const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err) {
  // CLI11 takes a vector of arguments last-first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // CallForHelp derives from ParseError, so its handler must come first or --help would end as a
  // usage error.
  try {
    command.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << command.help();
    return kExitClean;
  } catch (const CLI::ParseError& e) {
    err << command.get_name() << ": " << e.what() << "\n" << command.help();
    return kExitUsage;
  }
  return std::nullopt;
}

}  // namespace pawbeatmap
