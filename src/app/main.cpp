// The pawbeat executable: parses the command line and runs the game.
#include <CLI/CLI.hpp>

#include "engine/base/Log.h"

int main(int argc, char** argv) {
  CLI::App app{"Pawbeat: a cat hops down a track in time with a song"};
  bool headless = false;
  app.add_flag("--headless", headless, "Run the game without a window or sound device");
  CLI11_PARSE(app, argc, argv);
  engine::Log::Info(headless ? "pawbeat: headless start" : "pawbeat: start");
  return 0;
}
