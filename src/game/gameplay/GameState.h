#pragma once
// The states of a run. Values are part of the screens' contract (the bit set of moving states is over them).

#include <cstdint>

namespace pawbeat {

enum class GameState : std::int32_t {
  None = 0,
  GameReady = 1,
  GameStart = 2,  // never entered
  GameRunning = 3,
  GameEnd = 4,
  GamePause = 5,
  GameDie = 6,
  GameRevive = 7,
  GameResume = 8,
  GameDiamond = 9,
  GameRestart = 10,
  GameEndless = 11,  // never entered
};

// The states in which the ball is moved every frame: GameRunning, GameResume and GameDiamond.
constexpr bool IsMovingState(GameState state) {
  const auto value = static_cast<std::int32_t>(state);
  return value >= 0 && value <= 9 && ((0x308 >> value) & 1) != 0;
}

// The states in which a landing leads on to the next hop.
constexpr bool IsHoppingState(GameState state) {
  return state == GameState::GameRunning || state == GameState::GameResume;
}

}  // namespace pawbeat
