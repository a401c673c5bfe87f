#pragma once
// The real screens in charge: the run's screen requests go to the panel manager and the entry component starts
// the game from the loading screen. The window always plays this way; the headless runner only when a script
// drives the screens (its autoplay stands in for them instead).

namespace engine {
class Input;
}

namespace pawbeat::app {

// After StartGame.
void StartScreens();

// The window's keys, controller buttons and focus, once a frame. Esc pauses a run, continues it from the pause
// screen, backs out of the topmost dialog or meta screen (its close or back button), and otherwise asks to quit
// (returns true); Backspace and the controller's B do the same but never quit; Start pauses and continues. The
// arrows and the d-pad move the focus ring between the buttons in front (MenuFocus) while no run steers; Enter,
// Space and A press the focused button, or else the screen's primary one: the loading screen's start button, the
// home screen's start area when a tap there would reach it, the pause screen's continue, the result screen's next.
// Losing focus pauses a run.
bool HandleWindowKeys(const engine::Input& input);

// The focus the window's keys move (one per process).
class MenuFocus;
MenuFocus& WindowFocus();

}  // namespace pawbeat::app
