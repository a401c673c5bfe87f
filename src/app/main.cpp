// The pawbeat executable: parses the command line and runs the game in a window or headless.
#include <CLI/CLI.hpp>
#include <iostream>

#include "PawbeatVersion.h"
#include "app/AppOptions.h"
#include "app/AutoplayMode.h"
#include "app/Paths.h"
#include "app/Runners.h"
#include "app/ScriptClock.h"
#include "engine/base/Log.h"

// Runs in a fixed order: parse, check what the parser cannot, start the progress clock, answer
// --paths, refuse options that do not go together, then open the log and hand over to a runner.
// Refusals go to stderr and return 1 before the log file is opened.
int main(int argc, char** argv) {
  pawbeat::app::AppOptions options;
  CLI::App cli{"Pawbeat: a cat hops down a track in time with a song"};
  cli.set_version_flag("--version", "pawbeat " PAWBEAT_VERSION);
  cli.add_flag("--headless", options.headless, "Run the game without a window or sound device");
  cli.add_option("--data-dir", options.dataDir, "Folder for progress and caches (default: the XDG data folder)");
  cli.add_option("--assets", options.assetsDir, "Packaged assets folder");
  cli.add_option("--config", options.configFile, "Settings file (default: the XDG config folder)");
  cli.add_option("--clock", options.clock, "Headless clock: virtual (simulated frames) or audio (real time)")
      ->check(CLI::IsMember({"virtual", "audio"}));
  cli.add_option("--fps", options.fps, "Simulated frames per second with --clock virtual")->check(CLI::Range(1, 1000));
  // In the window, 0 sets no limit: the loop compares the time only when this is above 0.
  cli.add_option("--seconds", options.seconds, "Stop after this many seconds")->check(CLI::NonNegativeNumber);
  cli.add_option("--screenshot", options.screenshot, "Write a PNG of the window");
  // In the window the picture is of the first frame drawn at or after this time, and without
  // --screenshot the value has no effect.
  cli.add_option("--screenshot-at", options.screenshotAt, "Seconds after start for --screenshot");
  cli.add_option("--report", options.report, "Write a JSON report when the game stops");
  // The braces give the value a bare --autoplay stores. Another mode has to be joined with an
  // equals sign, as in --autoplay=miss:12, because a flag does not take the next word as its
  // value.
  cli.add_flag("--autoplay{perfect}", options.autoplay,
               "A bot plays a run: perfect (default), good, still (never steers), keys (held arrow keys through SDL's "
               "event queue), or miss:K (steers off before tile K); in the window, and with --script, through the "
               "real screens");
  cli.add_option("--song", options.song, "With --autoplay: the song to play (default: the last song played)");
  cli.add_flag("--daily", options.daily, "Headless: play the daily challenge (three passes)");
  cli.add_option("--revive", options.revive, "With --autoplay: the bot's answer on the revive screen")
      ->check(CLI::IsMember({"yes", "no"}));
  cli.add_option("--ads", options.ads, "Whether the advert stand-in has fill")->check(CLI::IsMember({"ready", "none"}));
  cli.add_option("--script", options.script,
                 "UI steps: tap PANEL/WIDGET, wait SECONDS, expect-open PANEL, "
                 "expect-shown/-hidden/-text, clock, screenshot FILE, quit (one a line)");
  cli.add_option("--now", options.now,
                 "Local time YYYY-MM-DDTHH:MM:SS the progress calendar starts at, then runs on "
                 "with the game's time");
  cli.add_flag("--paths", options.paths, "Print the folders and files in use as JSON, then exit");
  // The macro returns from main by itself, with CLI11's exit code, on a parse error and also after
  // --help or --version, so nothing below runs then.
  CLI11_PARSE(cli, argc, argv);

  // The window runner dereferences the result of ParseAutoplay without testing it, so a mode that
  // does not parse must be stopped here.
  if (!options.autoplay.empty() && !pawbeat::app::ParseAutoplay(options.autoplay)) {
    std::cerr << "--autoplay: \"" << options.autoplay
              << "\" is not perfect, good, still, keys or miss:K (K a tile index >= 0)\n";
    return 1;
  }
  if (!options.now.empty()) {
    std::optional<pawbeat::app::CivilTime> at = pawbeat::app::ParseCivilTime(options.now);
    if (!at) {
      std::cerr << "--now: \"" << options.now << "\" is not a local time YYYY-MM-DDTHH:MM:SS\n";
      return 1;
    }
    pawbeat::app::StartProgressClockAt(*at);
  }
  // Comes before the checks on combinations, so --paths --daily still prints the JSON, while a
  // malformed --autoplay or --now has already ended the run.
  if (options.paths) {
    std::cout << pawbeat::app::PathsJson(options) << "\n";
    return 0;
  }
  // A negative song number counts as none given; song 0 is a real choice and needs --autoplay too.
  if ((options.daily || options.song >= 0) && options.autoplay.empty()) {
    std::cerr << "pawbeat: --song and --daily choose the run that --autoplay plays; give --autoplay with them\n";
    return 1;
  }
  // Reached with --daily only when --autoplay is present, so --daily alone gets the message above
  // and --daily --autoplay gets this one.
  if (options.daily && !options.headless) {
    std::cerr << "pawbeat: --daily is played headless (the window plays through the screens); give --headless\n";
    return 1;
  }
  // Beside stderr, so a player can send what happened after the terminal is gone (or there never was one).
  engine::Log::OpenFile(pawbeat::app::LogFilePath(options));
  // The runner's result is the process exit code: from the desktop window, 2 means no window could
  // be made and 1 a failed start or a failed script.
  return options.headless ? pawbeat::app::RunHeadless(options) : pawbeat::app::RunWindow(options);
}
