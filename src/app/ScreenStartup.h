#pragma once
// The real screens in charge: the run's screen requests go to the panel manager and the entry component starts
// the game from the loading screen. The window always plays this way; the headless runner only when a script
// drives the screens (its autoplay stands in for them instead).

namespace engine {
class Input;
class UiAdOverlay;
}  // namespace engine

namespace pawbeat::app {

// After StartGame.
void StartScreens();

// The window's keys, controller buttons and focus, once a frame. Esc closes a full-screen advert of `adverts` as
// its close button would, pauses a run, continues it from the pause screen, backs out of the topmost dialog or
// screen (its close, back or "no" button: the revive screen goes on to the result, the result screen home), and
// otherwise opens "Quit Pawbeat?"; true once that dialog's QUIT was pressed (the window closes). Backspace and the
// controller's B do the same but never ask to quit; Start pauses and continues. The
// arrows and the d-pad move the focus ring between the buttons in front (MenuFocus) while no run steers; Enter,
// Space and A press the focused button, or else the screen's primary one: the loading screen's start button, the
// home screen's start area when a tap there would reach it, the pause screen's continue, the result screen's next.
// Losing focus pauses a run.
bool HandleWindowKeys(const engine::Input& input, const engine::UiAdOverlay* adverts = nullptr);

// The focus the window's keys move (one per process).
class MenuFocus;
MenuFocus& WindowFocus();
// The "Quit Pawbeat?" dialog the window's Esc opens (one per process).
class QuitDialog;
QuitDialog& WindowQuitDialog();

}  // namespace pawbeat::app
