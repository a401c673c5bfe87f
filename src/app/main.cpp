// The pawbeat executable: parses the command line and runs the game in a window or headless.
#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/Runners.h"

int main(int argc, char** argv) {
  pawbeat::app::AppOptions options;
  CLI::App cli{"Pawbeat: a cat hops down a track in time with a song"};
  cli.add_flag("--headless", options.headless, "Run the game without a window or sound device");
  cli.add_option("--data-dir", options.dataDir, "Folder for progress and caches (default: the XDG data folder)");
  cli.add_option("--assets", options.assetsDir, "Packaged assets folder");
  cli.add_option("--config", options.configFile, "Settings file (default: the XDG config folder)");
  cli.add_option("--clock", options.clock, "Headless clock: virtual (simulated frames) or audio (real time)")
      ->check(CLI::IsMember({"virtual", "audio"}));
  cli.add_option("--fps", options.fps, "Simulated frames per second with --clock virtual")->check(CLI::Range(1, 1000));
  cli.add_option("--seconds", options.seconds, "Stop after this many seconds")->check(CLI::NonNegativeNumber);
  cli.add_option("--screenshot", options.screenshot, "Write a PNG of the window");
  cli.add_option("--screenshot-at", options.screenshotAt, "Seconds after start for --screenshot");
  cli.add_option("--report", options.report, "Write a JSON report when the game stops");
  CLI11_PARSE(cli, argc, argv);
  return options.headless ? pawbeat::app::RunHeadless(options) : pawbeat::app::RunWindow(options);
}
