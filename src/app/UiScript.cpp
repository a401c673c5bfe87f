/*
 * Runs a text script of UI steps against the live screens, frame by frame. Load parses the whole
 * file into steps before anything runs; BeforeFrame then works through them from next_, and
 * AfterRender takes the screenshot a step asked for. Taps go through one simulated finger, pressed
 * in one frame and lifted by the next BeforeFrame; the autoplay bot borrows the same finger
 * through Press and PressObject. A pending screenshot holds back further steps until AfterRender
 * has cleared it, so both calls are needed. The first failed step ends the script, and Summary
 * tells how far it came.
 */
#include "app/UiScript.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/SdlEventQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/mysongs/MySongs.h"
#include "game/ui/PanelContainer.h"
#include "game/ui/UIPanelManager.h"

namespace pawbeat::app {
namespace {

// The down and the up of a tap carry this same id. Script and bot share it, so one press has to be
// lifted before the next begins.
constexpr int64_t kScriptFinger = 7001;

// None counts as unknown too, so a parsed step that names a screen always has a real one.
std::optional<PanelType> PanelByName(const std::string& name) {
  std::optional<PanelType> type = ValueOf(kPanelTypeNames, name);
  if (type && *type == PanelType::None) return std::nullopt;
  return type;
}

}  // namespace

// All or nothing: the first bad line fills `error` with "name:line: what" and the steps read so
// far are dropped.
std::optional<std::vector<ScriptStep>> ParseUiScript(const std::string& text, const std::string& name,
                                                     std::string& error) {
  std::vector<ScriptStep> steps;
  std::istringstream lines(text);
  std::string raw;
  int number = 0;
  while (std::getline(lines, raw)) {
    // Blank and comment lines count as well, so the number matches what an editor shows.
    ++number;
    // A '#' starts a comment wherever it stands, so neither an expected text nor a dropped path
    // can contain one.
    if (size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::string verb, argument, rest;
    if (!(words >> verb)) continue;
    words >> argument;
    std::getline(words, rest);
    rest.erase(0, rest.find_first_not_of(" \t"));
    // '\r' goes too, because Load reads in binary and a CRLF file keeps it. When nothing but
    // blanks is left, find_last_not_of gives npos, npos + 1 wraps to 0 and the whole string is
    // erased.
    rest.erase(rest.find_last_not_of(" \t\r") + 1);
    // Returns nullopt so that a caller can set the error and leave in one statement; widgetStep
    // uses it for the error alone.
    auto problem = [&](const std::string& what) {
      error = name + ":" + std::to_string(number) + ": " + what;
      return std::nullopt;
    };
    ScriptStep step;
    step.line = number;
    // Only expect-text, expect-children and drop (a path may hold spaces) read the rest of their line.
    if (!rest.empty() && verb != "expect-text" && verb != "expect-children" && verb != "drop")
      return problem("too many words in \"" + raw + "\"");
    auto widgetStep = [&](ScriptStep::Kind kind) -> bool {
      // Only the first slash separates the screen from the widget, so the widget may itself be a
      // path: "SettingPanel/Box/Label" looks for "Box/Label" on SettingPanel.
      const size_t slash = argument.find('/');
      if (slash == std::string::npos || slash + 1 >= argument.size()) {
        problem(verb + " needs PANEL/WIDGET");
        return false;
      }
      std::optional<PanelType> panel = PanelByName(argument.substr(0, slash));
      if (!panel) {
        problem("unknown screen \"" + argument.substr(0, slash) + "\"");
        return false;
      }
      step.kind = kind;
      step.panel = *panel;
      step.widget = argument.substr(slash + 1);
      return true;
    };
    if (verb == "tap") {
      if (!widgetStep(ScriptStep::Kind::Tap)) return std::nullopt;
    } else if (verb == "expect-shown" || verb == "expect-hidden") {
      if (!widgetStep(verb == "expect-shown" ? ScriptStep::Kind::ExpectShown : ScriptStep::Kind::ExpectHidden)) {
        return std::nullopt;
      }
    } else if (verb == "expect-text") {
      if (!widgetStep(ScriptStep::Kind::ExpectText)) return std::nullopt;
      // With no words after the widget this is empty, and the step then expects an empty text.
      step.text = rest;
    } else if (verb == "expect-children") {
      if (!widgetStep(ScriptStep::Kind::ExpectChildren)) return std::nullopt;
      char* end = nullptr;
      const long count = std::strtol(rest.c_str(), &end, 10);
      // strtol accepts an empty string as 0, hence the first test. The upper bound is checked on
      // the long, before the cast to int, and also catches the clamped result of an overflowing
      // number.
      if (rest.empty() || *end != '\0' || count < 0 || count > 100000) {
        return problem("expect-children needs PANEL/WIDGET and a count >= 0");
      }
      step.count = static_cast<int>(count);
    } else if (verb == "clock") {
      std::optional<CivilTime> at = ParseCivilTime(argument);
      if (!at) return problem("clock needs a local time YYYY-MM-DDTHH:MM:SS");
      step.kind = ScriptStep::Kind::Clock;
      step.clock = *at;
    } else if (verb == "wait") {
      char* end = nullptr;
      const double seconds = std::strtod(argument.c_str(), &end);
      // *end rejects trailing characters such as "2s", and isfinite rejects "inf", "nan" and
      // overflows such as "1e999". Zero is allowed: such a wait ends in the frame it starts.
      if (argument.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0) {
        return problem("wait needs a number of seconds >= 0");
      }
      step.kind = ScriptStep::Kind::Wait;
      step.seconds = seconds;
    } else if (verb == "expect-open" || verb == "open") {
      std::optional<PanelType> panel = PanelByName(argument);
      if (!panel) return problem("unknown screen \"" + argument + "\"");
      step.kind = verb == "open" ? ScriptStep::Kind::Open : ScriptStep::Kind::ExpectOpen;
      step.panel = *panel;
    } else if (verb == "screenshot") {
      if (argument.empty()) return problem("screenshot needs a file");
      step.kind = ScriptStep::Kind::Screenshot;
      step.file = argument;
    } else if (verb == "drop") {
      if (argument.empty()) return problem("drop needs a file");
      step.kind = ScriptStep::Kind::Drop;
      // The stream cut the path at its first space, so it is joined again: "drop My Song.mp3"
      // arrives as "My" and "Song.mp3".
      step.file = rest.empty() ? argument : argument + " " + rest;
    } else if (verb == "wait-imports") {
      char* end = nullptr;
      const double seconds = std::strtod(argument.c_str(), &end);
      if (argument.empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0.0) {
        return problem("wait-imports needs a number of seconds > 0");
      }
      step.kind = ScriptStep::Kind::WaitImports;
      step.seconds = seconds;
    } else if (verb == "quit") {
      if (!argument.empty()) return problem("quit takes nothing");
      step.kind = ScriptStep::Kind::Quit;
    } else {
      return problem("unknown step \"" + verb +
                     "\" (tap, wait, open, expect-open, expect-shown, expect-hidden, expect-text, expect-children, "
                     "clock, screenshot, drop, wait-imports, quit)");
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

UiScript::UiScript(std::vector<ScriptStep> steps, std::string name)
    : steps_(std::move(steps)), name_(std::move(name)) {}

std::optional<UiScript> UiScript::Load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Log::Error("script " + file + ": cannot read the file");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<std::vector<ScriptStep>> steps = ParseUiScript(text.str(), file, error);
  if (!steps) {
    engine::Log::Error("script " + error);
    return std::nullopt;
  }
  return UiScript(std::move(*steps), file);
}

// Callers must not advance next_ after this: it stays on the failed step, which is how Summary
// counts the steps before it.
void UiScript::Fail(const ScriptStep& step, const std::string& problem) {
  failure_ = name_ + ":" + std::to_string(step.line) + ": " + problem;
  engine::Log::Error("script " + failure_);
  failed_ = true;
  done_ = true;
}

namespace {

// The object PANEL/WIDGET names (a container name or a path below the screen's root) on a shown screen, or why
// there is none. `what` says what the step wanted ("cannot tap ...").
engine::GameObject* FindObject(PanelType panel, const std::string& name, const std::string& what,
                               std::string& problem) {
  const std::string target = std::string(PanelTypeName(panel)) + "/" + name;
  UIPanelManager* screens = UIPanelManager::Instance();
  BaseLogic* logic = screens->GetLogic(panel);
  BasePanel* view = logic ? logic->uiPanel.get() : nullptr;
  if (view == nullptr || !screens->IsPanelShown(panel)) {
    problem = what + " " + target + ": the screen is not shown";
    return nullptr;
  }
  // The screen's container is asked first; only a name it does not hold is looked up as a path
  // below the root.
  engine::GameObject* widget = nullptr;
  if (view->panelContainer) {
    auto it = view->panelContainer->objDic.find(name);
    if (it != view->panelContainer->objDic.end()) widget = it->second;
  }
  if (widget == nullptr) {
    if (engine::Transform* found = view->panelObj->GetTransform()->Find(name)) widget = found->GetGameObject();
  }
  // The RectTransform is required here because WidgetCentre and PressObject use it without a check
  // of their own.
  if (widget == nullptr || widget->GetComponent<engine::RectTransform>() == nullptr) {
    problem = what + " " + target + ": no such widget";
    return nullptr;
  }
  return widget;
}

// As FindObject, and the widget must be shown.
engine::GameObject* FindWidget(PanelType panel, const std::string& name, const std::string& what,
                               std::string& problem) {
  engine::GameObject* widget = FindObject(panel, name, what, problem);
  if (widget != nullptr && !widget->ActiveInHierarchy()) {
    problem = what + " " + std::string(PanelTypeName(panel)) + "/" + name + ": the widget is hidden";
    return nullptr;
  }
  return widget;
}

}  // namespace

// Tests only that the screen and the widget are shown, not whether something drawn above would
// take the touch. HasInstance comes first so that asking before the screens exist just gives
// false.
bool UiScript::Tappable(PanelType panel, const std::string& widget) {
  std::string problem;
  return UIPanelManager::HasInstance() && FindWidget(panel, widget, "cannot tap", problem) != nullptr;
}

std::optional<glm::vec2> UiScript::WidgetCentre(PanelType panel, const std::string& name) {
  std::string problem;
  engine::GameObject* widget = UIPanelManager::HasInstance() ? FindWidget(panel, name, "cannot tap", problem) : nullptr;
  if (widget == nullptr) return std::nullopt;
  const auto corners = widget->GetComponent<engine::RectTransform>()->WorldCorners();
  // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and (300,
  // 260) give (200, 230).
  return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

// Returns an empty string when the finger went down, otherwise the reason it did not. Nothing is
// recorded as a script failure here, so the bot can simply try again in a later frame.
std::string UiScript::Press(PanelType panel, const std::string& name, engine::Input& input, const char* who) {
  std::string problem;
  engine::GameObject* widget = FindWidget(panel, name, "cannot tap", problem);
  if (widget == nullptr) return problem;
  PressObject(*widget, std::string(PanelTypeName(panel)) + "/" + name, input, who);
  return {};
}

void UiScript::PressObject(engine::GameObject& widget, const std::string& label, engine::Input& input,
                           const char* who) {
  // Overlay canvases: world units are screen pixels from the bottom-left, as the pointer's are.
  const auto corners = widget.GetComponent<engine::RectTransform>()->WorldCorners();
  // Kept for the lift, so the finger goes up at the point where it went down even if the widget
  // moves in between.
  tapAt_ = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
  input.ContactDown(kScriptFinger, tapAt_);
  lift_ = true;
  pressedNow_ = true;
  engine::Log::Info(std::string(who) + ": tap " + label);
}

// Turns a press that found no widget into a failure of the script, which the bot's own presses
// never cause.
bool UiScript::Tap(const ScriptStep& step, engine::Input& input) {
  std::string problem = Press(step.panel, step.widget, input);
  if (!problem.empty()) {
    Fail(step, problem);
    return false;
  }
  return true;
}

// On false the failure is already recorded through Fail, so the caller only has to stop.
bool UiScript::Check(const ScriptStep& step) {
  const std::string target = std::string(PanelTypeName(step.panel)) + "/" + step.widget;
  std::string problem;
  if (step.kind == ScriptStep::Kind::ExpectHidden) {
    // A screen that is not shown shows none of its widgets; a name that is not there is still a mistake.
    if (!UIPanelManager::Instance()->IsPanelShown(step.panel)) return true;
    // FindObject rather than FindWidget, which would report the hidden widget this step hopes for
    // as a problem.
    engine::GameObject* widget = FindObject(step.panel, step.widget, "expected hidden:", problem);
    if (widget == nullptr || widget->ActiveInHierarchy()) {
      Fail(step, widget ? "expected " + target + " to be hidden" : problem);
      return false;
    }
    return true;
  }
  // The other three checks all need a shown widget; expect-shown asks for nothing more.
  engine::GameObject* widget = FindWidget(step.panel, step.widget, "expected shown:", problem);
  if (widget == nullptr) {
    Fail(step, problem);
    return false;
  }
  if (step.kind == ScriptStep::Kind::ExpectChildren) {
    engine::Transform* parent = widget->GetTransform();
    int shown = 0;
    for (int i = 0; i < parent->ChildCount(); ++i) {
      // Counts direct children only. ActiveSelf is enough, since the parent was just found active
      // in the hierarchy.
      if (parent->GetChild(i)->GetGameObject()->ActiveSelf()) ++shown;
    }
    if (shown != step.count) {
      Fail(step, "expected " + target + " to have " + std::to_string(step.count) + " shown children, it has " +
                     std::to_string(shown));
      return false;
    }
  }
  if (step.kind == ScriptStep::Kind::ExpectText) {
    engine::Text* text = widget->GetComponentInChildren<engine::Text>();
    const std::string shown = text ? text->GetText() : std::string();
    // The first Text on the widget or below it is compared exactly, case and inner spaces
    // included. A widget without a Text fails even when the expected text is empty.
    if (text == nullptr || shown != step.text) {
      Fail(step, text ? "expected " + target + " to read \"" + step.text + "\", it reads \"" + shown + "\""
                      : target + " has no text");
      return false;
    }
  }
  return true;
}

void UiScript::BeforeFrame(engine::Input& input, double deltaSeconds) {
  pressedNow_ = false;
  if (!started_) {
    started_ = true;  // the game's components start inside the first frame: the steps begin after it
    return;
  }
  // Comes before any look at done_, so a press by the bot is still lifted after the script has
  // ended, provided BeforeFrame keeps being called.
  if (lift_) {
    input.ContactUp(kScriptFinger, tapAt_);
    lift_ = false;
    return;  // the click lands in this frame; the next step waits for the next one
  }
  if (waiting_) {
    waited_ += deltaSeconds;
    // The small slack absorbs rounding: ten frames of 0.1 s add up to 0.9999999999999999, and
    // without it "wait 1" would take an eleventh frame. next_ still points at the wait step until
    // it is over.
    if (waited_ + 1e-9 < steps_[next_].seconds) return;
    waiting_ = false;
    ++next_;
  }
  // Steps that end in break let the next one run within the same frame; those that return leave
  // the frame to take effect first.
  while (!done_ && !shot_ && next_ < steps_.size()) {
    const ScriptStep& step = steps_[next_];
    switch (step.kind) {
      case ScriptStep::Kind::Tap:
        // The finger goes down in this frame and up in the next, and the following step runs in
        // the one after. A tap at the end of a script is thus lifted before done_ is set.
        if (Tap(step, input)) ++next_;
        return;
      case ScriptStep::Kind::Wait:
        // Frames from this one on count towards the wait.
        waiting_ = true;
        waited_ = deltaSeconds;
        if (waited_ + 1e-9 < step.seconds) return;
        waiting_ = false;
        ++next_;
        break;
      case ScriptStep::Kind::Open:
        UIPanelManager::Instance()->OpenPanel(step.panel);
        ++next_;
        break;
      case ScriptStep::Kind::ExpectOpen:
        if (!UIPanelManager::Instance()->IsPanelShown(step.panel)) {
          Fail(step, "expected " + std::string(PanelTypeName(step.panel)) + " to be open");
          return;
        }
        ++next_;
        break;
      case ScriptStep::Kind::ExpectShown:
      case ScriptStep::Kind::ExpectHidden:
      case ScriptStep::Kind::ExpectText:
      case ScriptStep::Kind::ExpectChildren:
        if (!Check(step)) return;
        ++next_;
        break;
      case ScriptStep::Kind::Clock:
        StartProgressClockAt(step.clock);
        engine::Log::Info("script: the calendar is now " + std::to_string(step.clock.year) + "-" +
                          std::to_string(step.clock.month) + "-" + std::to_string(step.clock.day) + " " +
                          std::to_string(step.clock.hour) + ":" + std::to_string(step.clock.minute) + ":" +
                          std::to_string(step.clock.second));
        ++next_;
        break;
      case ScriptStep::Kind::Screenshot:
        // The picture is taken in AfterRender, so it shows what the steps before it did. Until
        // then shot_ stops the loop and keeps done_ unset, even when this is the last step.
        shot_ = step.file;
        ++next_;
        return;
      case ScriptStep::Kind::Drop: {
        std::error_code ec;
        // A relative path is resolved against the working directory; the error_code overload
        // reports a failure there without throwing.
        const std::string path = std::filesystem::absolute(step.file, ec).string();
        if (!engine::SdlEventQueue::PushDrop(path)) input.AddDroppedFile(path);
        ++next_;
        return;  // heard by this frame (or, through SDL, the next)
      }
      case ScriptStep::Kind::WaitImports: {
        // Imports run on their own thread in real time, whatever clock the frames keep.
        const auto now = std::chrono::steady_clock::now();
        // Set once, when the step is first reached, so the limit covers the whole wait and not a
        // single frame. Both ways out reset it, which gives a later wait-imports its full time.
        if (!importWaitSince_) importWaitSince_ = now;
        if (MySongs::Instance()->Busy()) {
          if (std::chrono::duration<double>(now - *importWaitSince_).count() > step.seconds) {
            importWaitSince_.reset();
            Fail(step, "the My songs imports were still running after " + std::to_string(step.seconds) + " s");
          }
          return;
        }
        importWaitSince_.reset();
        ++next_;
        break;
      }
      case ScriptStep::Kind::Quit:
        // Counted as done before the script ends; steps written after quit never run.
        ++next_;
        done_ = true;
        quit_ = true;
        return;
    }
  }
  // Also ends an empty script, in the second call, since the first one only sets started_.
  if (!shot_ && next_ >= steps_.size()) done_ = true;
}

void UiScript::AfterRender(const std::function<bool(const std::string&)>& save) {
  if (!shot_) return;
  // Copied because the reset on the next line destroys the stored name.
  const std::string file = *shot_;
  shot_.reset();
  // An empty `save` means there is no window. Neither that nor a failed write fails the script:
  // both are only logged, and the steps go on.
  if (!save) {
    engine::Log::Info("script: no window to take " + file + " from");
  } else if (!save(file)) {
    engine::Log::Error("script " + name_ + ": cannot write the screenshot " + file);
  }
  if (next_ >= steps_.size()) done_ = true;
}

nlohmann::ordered_json UiScript::Summary() const {
  nlohmann::ordered_json out;
  out["file"] = name_;
  out["steps"] = steps_.size();
  // next_ is the index of the next step and so also the number completed: a script that fails at
  // its third step reports 2.
  out["steps_done"] = failed_ ? next_ : std::min(next_, steps_.size());
  out["failure"] = failure_;
  nlohmann::ordered_json open = nlohmann::ordered_json::array();
  // A report may be asked for before any screen manager exists; the list then stays empty.
  if (UIPanelManager::HasInstance()) {
    for (const auto& [type, logic] : UIPanelManager::Instance()->panelDic) {
      if (UIPanelManager::Instance()->IsPanelShown(type)) open.push_back(std::string(PanelTypeName(type)));
    }
  }
  out["open_panels"] = open;
  return out;
}

}  // namespace pawbeat::app
