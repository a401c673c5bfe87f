#pragma once
// Where the run opens and closes screens. The screen framework fills the two slots with its own OpenPanel and
// ClosePanel; until then (and in the headless runner) anyone may fill them. An empty slot logs the request as
// an info line and does nothing. The game-wide reset empties them.
//
// Stand-in for the player: the headless runner fills OpenPanel and reacts as a player would:
//   - GamePanel opened (the song has loaded, or a revive placed the ball back): start the run with
//     GameCtrl::Instance()->UpdateGameState(GameState::GameRunning);
//   - DiedPanel opened (the ball fell): revive with UpdateGameState(GameState::GameRevive), which opens GamePanel
//     again, or give up with UpdateGameState(GameState::GameEnd);
//   - CelebratePanel opened: the run is over and its counters (PlayerManager) are final.
// Do the state change from the slot itself or on the next frame; both are safe.
//
// `DailyState` is whether a daily-challenge run is being prepared or played (set by the daily screen, or by the
// runner for --daily) until the daily screen owns the flag.

#include <functional>

#include "game/config/PanelType.h"

namespace pawbeat {

struct PanelLinks {
  static inline std::function<void(PanelType)> OpenPanel;
  static inline std::function<void(PanelType)> ClosePanel;
  static inline bool DailyState = false;

  static void CallOpenPanel(PanelType type);
  static void CallClosePanel(PanelType type);
  static void Reset();
};

}  // namespace pawbeat
