#pragma once
// Whether a touch on a widget's centre would reach it: shown, and nothing drawn over it (a dialog, an advert)
// takes the touch first. The window's keys press only what a tap could.

namespace engine {
class GameObject;
}

namespace pawbeat::app {

bool TapWouldReach(engine::GameObject* widget);

}  // namespace pawbeat::app
