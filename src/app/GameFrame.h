#pragma once
// Where the window and the page draw the game alike: the portrait game letterboxed in the drawable area.

#include <glm/vec4.hpp>

#include "engine/platform/Letterbox.h"
#include "engine/platform/Window.h"
#include "game/core/AppConstant.h"

namespace pawbeat::app {

// The bars beside a letterboxed game take the night sky the game's own camera clears to.
constexpr glm::vec4 kBarColour{0.078f, 0.059f, 0.165f, 1.0f};

// The portrait game's rectangle in the window; the game lays out and draws at its size only.
inline engine::ScreenRect GameRect(const engine::Window& window) {
  return engine::LetterboxRect(window.DrawableSize(), {AppConstant::ResolutionWidth, AppConstant::ResolutionHeight});
}

}  // namespace pawbeat::app
