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

// The window's keys and focus, once a frame: Esc pauses a run, continues it from the pause screen, backs out of the
// topmost dialog or meta screen (its close or back button), and otherwise asks to quit (returns true); Space presses
// the loading screen's start button, or else touches the home screen's start area when a tap there would reach it;
// losing focus pauses a run.
bool HandleWindowKeys(const engine::Input& input);

}  // namespace pawbeat::app
