#pragma once
// The command line of the pawbeat executable.

#include <string>

namespace pawbeat::app {

struct AppOptions {
  bool headless = false;
  std::string dataDir;     // empty: the XDG data folder
  std::string assetsDir;   // empty: the build tree's packaged assets
  std::string configFile;  // empty: the user's settings file
  std::string clock = "virtual";  // headless: "virtual" (simulated frames) or "audio" (real time)
  int fps = 60;
  double seconds = 0.0;  // stop after this many seconds of play; 0: run until closed (headless: 10 s)
  std::string screenshot;
  double screenshotAt = 1.0;
  std::string report;
};

}  // namespace pawbeat::app
