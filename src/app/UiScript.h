#pragma once
// --script FILE: steps that drive the real screens, one a line ('#' starts a comment):
//   tap PANEL/WIDGET     press on the widget's centre this frame, lift the next (a click)
//   wait SECONDS         let that much game time pass
//   open PANEL           open the screen, as a button elsewhere would (a screen can be tested on its own)
//   expect-open PANEL    the screen must be shown, or the script fails
//   expect-shown PANEL/WIDGET, expect-hidden PANEL/WIDGET
//                        the widget must be shown (active on a shown screen) / must not be
//   expect-text PANEL/WIDGET TEXT
//                        the widget's text (its own or its first text below) must read TEXT (the rest of the line)
//   expect-children PANEL/WIDGET N
//                        the widget must have exactly N shown children (rows of a list, say)
//   clock YYYY-MM-DDTHH:MM:SS
//                        the progress calendar jumps to that local time and runs on with the game's time
//   screenshot FILE      a PNG of the next drawn frame (window mode; headless logs that it has none)
//   drop FILE            the file is dropped on the window (through SDL's queue when SDL runs)
//   wait-imports SECONDS hold on until no My songs import runs or waits; fails after SECONDS of real time
//   quit                 stop the game
// A widget is a name of the screen's PanelContainer or a path below its root. A step that cannot be done logs
// one "script FILE:LINE: ..." error and stops the script as failed.

#include <chrono>
#include <functional>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptClock.h"
#include "game/config/PanelType.h"

namespace engine {
class GameObject;
class Input;
}  // namespace engine

namespace pawbeat::app {

struct ScriptStep {
  enum class Kind {
    Tap,
    Wait,
    Open,
    ExpectOpen,
    ExpectShown,
    ExpectHidden,
    ExpectText,
    ExpectChildren,
    Clock,
    Screenshot,
    Drop,
    WaitImports,
    Quit
  };
  Kind kind = Kind::Quit;
  int line = 0;
  PanelType panel = PanelType::None;
  std::string widget;    // tap, expect-shown, expect-hidden, expect-text
  std::string text;      // expect-text
  int count = 0;         // expect-children
  CivilTime clock;       // clock
  double seconds = 0.0;  // wait
  std::string file;      // screenshot, drop
};

// The steps of a script's text, or nullopt with "NAME:LINE: problem" in `error`.
std::optional<std::vector<ScriptStep>> ParseUiScript(const std::string& text, const std::string& name,
                                                     std::string& error);

class UiScript {
 public:
  UiScript(std::vector<ScriptStep> steps, std::string name);
  // Reads and parses the file; nullopt after one error line.
  static std::optional<UiScript> Load(const std::string& file);

  // Before the frame's update, after the frame's input was begun: runs the steps that are due, from the second
  // frame on.
  void BeforeFrame(engine::Input& input, double deltaSeconds);
  // After the frame was drawn: takes a screenshot a step asked for. `save` is empty without a window.
  void AfterRender(const std::function<bool(const std::string&)>& save);

  // A click on PANEL/WIDGET through the script's finger, as a `tap` step does: pressed now, lifted next frame.
  // Empty when pressed, else why it could not be (nothing is pressed then).
  std::string Press(PanelType panel, const std::string& widget, engine::Input& input, const char* who = "script");
  // The same click on a shown widget found otherwise (one with a RectTransform); `label` names it in the log.
  void PressObject(engine::GameObject& widget, const std::string& label, engine::Input& input, const char* who);
  // A click is under way (pressed last frame, lifting this one): nothing else presses this frame.
  bool Clicking() const { return lift_ || pressedNow_; }
  // Whether PANEL/WIDGET is shown and could be pressed.
  static bool Tappable(PanelType panel, const std::string& widget);
  // The centre of PANEL/WIDGET in game pixels from the bottom-left, while it could be pressed.
  static std::optional<glm::vec2> WidgetCentre(PanelType panel, const std::string& widget);

  bool Done() const { return done_; }
  bool Quit() const { return quit_; }
  bool Failed() const { return failed_; }
  // Steps done, the failure if any, and the screens shown now.
  nlohmann::ordered_json Summary() const;

 private:
  void Fail(const ScriptStep& step, const std::string& problem);
  bool Tap(const ScriptStep& step, engine::Input& input);
  // An expect-shown / expect-hidden / expect-text / expect-children step; false after failing the script.
  bool Check(const ScriptStep& step);

  std::vector<ScriptStep> steps_;
  std::string name_;
  size_t next_ = 0;
  double waited_ = 0.0;
  std::optional<std::chrono::steady_clock::time_point> importWaitSince_;
  bool waiting_ = false;
  bool started_ = false;
  bool lift_ = false;        // a tap pressed last frame lifts this frame
  bool pressedNow_ = false;  // a tap was pressed this frame
  glm::vec2 tapAt_{0.0f};
  std::optional<std::string> shot_;
  bool done_ = false;
  bool failed_ = false;
  bool quit_ = false;
  std::string failure_;
};

}  // namespace pawbeat::app
