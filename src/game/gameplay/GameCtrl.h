#pragma once
// The state of the current run and the screens' only way into the ball controller. Screens prepare a song with
// GameReady and move the run on with UpdateGameState; the new state is recorded before the ball controller is
// called, so what it runs already sees the new state. The ball controller reports death, the end of the song and
// the end of the run back through the callback registered at Init. The ball moves every frame only in
// GameRunning, GameResume and GameDiamond.

#include "game/core/Singleton.h"
#include "game/gameplay/GameState.h"
#include "game/presentation/AudioManager.h"

namespace pawbeat {

class PlayerManager;

class GameCtrl : public Singleton<GameCtrl> {
 public:
  void Init() override;
  void Dispose() override {}

  // Song -1 is the last song played. `scale` has no effect; `endless` only for the daily challenge.
  void GameReady(int songid, int scale, AudioLoadFail loadFail, bool endless);
  void UpdateGameState(pawbeat::GameState state);
  // Back to None without telling the ball controller (a song that failed to load).
  void ResetGameState() { curState = GameState::None; }

  pawbeat::GameState GameState() const { return curState; }

  void OnUpdaten();
  void OnLateUpdaten();

  // The in-game screen's start and pause buttons set it directly before calling the ball controller.
  pawbeat::GameState curState = GameState::None;

 private:
  void OnHandleGameState(int state) { UpdateGameState(static_cast<pawbeat::GameState>(state)); }

  PlayerManager* playerManager = nullptr;
};

}  // namespace pawbeat
