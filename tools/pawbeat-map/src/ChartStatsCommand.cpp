// `pawbeat-map chart-stats [--assets DIR]`: one line per song of the song table, in unlock order, with what its
// chart asks of the player's steering (see ChartStats.h).

#include <cstdio>
#include <ostream>

#include "ChartStats.h"
#include "CommandLine.h"
#include "MapCommands.h"

#ifndef PAWBEAT_MAP_DEFAULT_ASSETS
// With the empty default and no --assets, the song table is looked up relative to the working
// directory.
#define PAWBEAT_MAP_DEFAULT_ASSETS ""
#endif

namespace pawbeatmap {

// Parses, measures all charts, then prints: errors first on `err`, the table on `out`. Songs that
// did build are still listed when others logged errors.
int RunChartStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App command = CommandApp("chart-stats", "Measures the steering every shipped chart asks for");
  std::string assets = PAWBEAT_MAP_DEFAULT_ASSETS;
  command.add_option("--assets", assets, "Packaged assets folder")->capture_default_str();
  if (std::optional<int> exit = ParseCommandLine(command, args, out, err)) return *exit;
  std::vector<std::string> errors;
  std::vector<SongChart> charts = MeasureShippedCharts(assets, errors);
  for (const std::string& line : errors) err << "chart-stats: " << line << "\n";
  // Can happen without any logged error, for instance when no listed song has a map file, so it
  // needs its own message.
  if (charts.empty()) {
    err << "chart-stats: no song of " << assets << " could be built\n";
    return kExitProblems;
  }
  out << "song  label   tiles  still-perfect  out-of-reach (short)  mean-step  p95-speed  max-speed  landings/s  "
         "first/last third: step  speed  landings/s\n";
  // snprintf cuts a longer row to fit, which would also drop its newline; widen this along with
  // the columns.
  char line[240];
  for (const SongChart& c : charts) {
    const ChartStats& s = c.stats;
    // Field widths follow the header printed above, so change both together. A stillPerfect of 0.5
    // prints as 50%.
    std::snprintf(line, sizeof line,
                  "%-5d %-7s %5d  %12.0f%%  %12d (%3d)  %9.2f  %9.2f  %9.2f  %10.2f  %17.2f/%-4.2f  %4.2f/%-4.2f  "
                  "%4.2f/%-4.2f\n",
                  c.id, c.label.c_str(), s.tiles, 100.0 * s.stillPerfect, s.outOfReach, s.outOfReachShort, s.meanStep,
                  s.p95NeededSpeed, s.maxNeededSpeed, s.landingsPerSecond, s.firstThirdStep, s.lastThirdStep,
                  s.firstThirdSpeed, s.lastThirdSpeed, s.firstThirdRate, s.lastThirdRate);
    out << line;
  }
  // A single error line is enough for kExitProblems, even with a full table.
  return errors.empty() ? kExitClean : kExitProblems;
}

}  // namespace pawbeatmap
