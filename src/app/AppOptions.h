#pragma once
// The command line of the pawbeat executable.

#include <string>

namespace pawbeat::app {

struct AppOptions {
  bool headless = false;
  std::string dataDir;            // empty: the XDG data folder
  std::string assetsDir;          // empty: $PAWBEAT_ASSETS, the installed assets or the build tree's (AssetsFolder)
  std::string configFile;         // empty: the user's settings file
  std::string clock = "virtual";  // headless: "virtual" (simulated frames) or "audio" (real time)
  int fps = 60;
  double seconds = 0.0;  // stop after this many seconds of play; 0: run until closed (headless: 10 s, or a run's end)
  std::string screenshot;
  double screenshotAt = 1.0;
  std::string report;

  // A run played by the bot (headless): empty autoplay plays no run.
  std::string autoplay;  // "perfect", "good" or "miss:K"
  int song = -1;         // -1: the last song played (the daily challenge: today's song)
  bool daily = false;
  std::string revive = "yes";  // the bot's answer on the revive screen: "yes" or "no"
  std::string ads;             // "ready" or "none"; empty: the settings' advert fill
  std::string script;          // UI steps that drive the real screens (UiScript.h)
  std::string now;             // "YYYY-MM-DDTHH:MM:SS": the progress calendar starts there (ScriptClock.h)
  bool paths = false;          // print the folders and files in use as JSON, then exit
};

}  // namespace pawbeat::app
