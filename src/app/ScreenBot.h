#pragma once
// The autoplay bot on the real screens (--autoplay with --script): besides steering the ball it answers the
// screens as a player would, by clicking their widgets through the script's finger: the loading screen's start
// button, the start area of the home/in-game screen, the revive screen's buttons as --revive says, and in the window
// the close button of a full-screen advert once it has run its time. The run ends on the result screen unless the
// script has steps left.

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "app/AppOptions.h"
#include "app/AutoplayBot.h"
#include "app/RunRecorder.h"
#include "engine/sdk/AdTypes.h"
#include "game/config/PanelType.h"

namespace engine {
class Input;
class UiAdOverlay;
}  // namespace engine

namespace pawbeat::app {

class UiScript;

class ScreenBot {
 public:
  ScreenBot(const AppOptions& options, AutoplayMode mode);

  // After the screens were started: --song becomes the song the start-up loads.
  void Begin();
  // The window's adverts, which wait for their close button.
  void CloseAdvertsOf(engine::UiAdOverlay* overlay) { adverts_ = overlay; }
  // After the script's own steps of the frame: answers a screen that waits, unless the script clicks.
  void BeforeFrame(engine::Input& input, double deltaSeconds, UiScript& script);
  void AfterFrame(double deltaSeconds);
  // The result screen is shown.
  bool AtResult() const { return atResult_; }

  // The run's fields of the report.
  nlohmann::ordered_json Report() const;

 private:
  // Clicks PANEL/WIDGET once while it stays shown; true when it clicked now.
  bool Answer(PanelType panel, const std::string& widget, engine::Input& input, UiScript& script);
  // Closes a full-screen advert of the window that has run its time; true when it clicked now.
  bool CloseAdvert(engine::Input& input, UiScript& script);

  AppOptions options_;
  AutoplayBot bot_;
  RunRecorder recorder_;
  std::set<std::pair<PanelType, std::string>> answered_;  // clicked and still shown
  bool dying_ = false;                                    // the revive screen opened and no revive has followed yet
  bool atResult_ = false;
  // Frame times from the loading screen's first frame until the result screen: the largest, and those over 50 ms.
  int loadingFrames_ = 0;  // frames since the loading screen was first made, that one included
  double largestFrame_ = 0.0;
  int slowFrames_ = 0;
  bool toldNoGiveUp_ = false;
  bool quitFromPause_ = false;  // the pause screen's quit ended the run
  engine::UiAdOverlay* adverts_ = nullptr;
  std::optional<engine::AdFormat> closedAdvert_;  // clicked closed and maybe still on screen
  nlohmann::ordered_json progress_;
};

}  // namespace pawbeat::app
