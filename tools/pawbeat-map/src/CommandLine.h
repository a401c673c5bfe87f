#pragma once
// Each command declares its own arguments on a CLI::App; this runs the parse and turns its outcome into the
// tool's exit codes, so every command answers --help and a wrong argument the same way.

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace pawbeatmap {

// The command's CLI::App, named "pawbeat-map NAME" in its help and error lines.
CLI::App CommandApp(const std::string& name, const std::string& summary);

// nullopt: the arguments are fine, run the command. A number: exit with it (0 after --help, kExitUsage after a
// wrong command line, with the error and the usage on `err`).
std::optional<int> ParseCommandLine(CLI::App& command, const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err);

}  // namespace pawbeatmap
