#include "game/gameplay/GameCtrl.h"

#include "engine/storage/DurableWriter.h"
#include "game/core/FrameUpdateManager.h"
#include "game/gameplay/PlayerManager.h"
#include "game/presentation/AudioManagerLinks.h"
#include "game/progress/UserDataCtrl.h"

namespace pawbeat {
namespace {

// While the ball moves, saves (the run's position, each diamond) reach the disk one file a second at most.
constexpr double kRunSaveSpacing = 1.0;

// When it stops (run end, death, pause) everything saved goes to the disk at once, and so does every later save.
void PaceSaves(GameState state) {
  if (IsMovingState(state)) {
    engine::DurableWriter::SetSpacing(kRunSaveSpacing);
    return;
  }
  engine::DurableWriter::SetSpacing(0);
  engine::DurableWriter::FlushSoon();
}

}  // namespace

void GameCtrl::Init() {
  playerManager = PlayerManager::Instance();
  playerManager->RegisterDelegate(PlayerManager::OnHandleGameState::Bind<&GameCtrl::OnHandleGameState>(this));
  FrameUpdateManager::RegisterUpdate(FrameUpdateManager::Callback::Bind<&GameCtrl::OnUpdaten>(this));
  FrameUpdateManager::RegisterLateUpdate(FrameUpdateManager::Callback::Bind<&GameCtrl::OnLateUpdaten>(this));
  // The music asks whether a run has begun and puts the state back after a failed load.
  if (!AudioManagerLinks::RunHasBegun) {
    // HasInstance is checked first, so a question from the music does not create the controller.
    // Only GameRunning and GameRestart count as begun; GameResume does not.
    AudioManagerLinks::RunHasBegun = [] {
      if (!GameCtrl::HasInstance()) return false;
      const pawbeat::GameState state = GameCtrl::Instance()->GameState();
      return state == GameState::GameRunning || state == GameState::GameRestart;
    };
  }
  if (!AudioManagerLinks::ResetGameState) {
    AudioManagerLinks::ResetGameState = [] {
      if (GameCtrl::HasInstance()) GameCtrl::Instance()->ResetGameState();
    };
  }
}

void GameCtrl::GameReady(int songid, int scale, AudioLoadFail loadFail, bool endless) {
  if (songid == -1) songid = UserDataCtrl::Instance()->LastSongID();
  curState = GameState::GameReady;
  playerManager->GameReady(songid, scale, loadFail, endless);
}

void GameCtrl::UpdateGameState(pawbeat::GameState state) {
  // Only a hopping ball can be paused: a pause while dead or in the diamond run would strand the run.
  if (state == GameState::GamePause && !IsHoppingState(curState)) return;
  curState = state;
  PaceSaves(state);
  switch (state) {
    case GameState::GameRunning:
      playerManager->GameStart();
      break;
    case GameState::GameEnd:
      playerManager->GameEnd();
      break;
    case GameState::GamePause:
      playerManager->GamePause();
      break;
    case GameState::GameDie:
      playerManager->GameDie();
      break;
    case GameState::GameRevive:
      playerManager->GameRevive();
      break;
    case GameState::GameResume:
      playerManager->GameResume();
      break;
    case GameState::GameDiamond:
      playerManager->GameDiamond();
      break;
    case GameState::GameRestart:
      playerManager->GameRestart();
      break;
    default:
      break;
  }
}

void GameCtrl::OnUpdaten() {
  if (IsMovingState(curState)) playerManager->OnUpdate();
}

// The state is tested again, so a run that died or paused during OnUpdaten gets no late update in
// that frame.
void GameCtrl::OnLateUpdaten() {
  if (IsMovingState(curState)) playerManager->OnLateUpdate();
}

}  // namespace pawbeat
