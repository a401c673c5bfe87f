#pragma once
// The ball controller. Movement (PlayerManagerMove.cpp): every hop, slide and fly-over is one tween sequence
// that ends exactly on the beat of the tile it heads for — it lasts the beat interval plus the lag (the beat just
// left minus the song position now), so drift never builds up — and its end decides landing, extra life or fall.
// Lifecycle (PlayerManager.cpp): preparing a song, start, pause, resume, death, revive, the daily challenge's
// passes, the diamond run, the end of a run, scoring and stars. Per frame (PlayerManagerFrame.cpp): steering by
// drag, scenery and item updates, progress, the camera rig. Balls (PlayerManagerBalls.cpp): the cached models.
//
// Timing: every tween runs at the global time scale, which the run sets to its speed scale, and the music plays at
// the same pitch; so the movement sequence's own time scale is 1 while running and 0 while paused or dead (a
// sequence's own scale multiplies the global one).

#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/tween/Tween.h"
#include "game/core/Singleton.h"
#include "game/core/Timer.h"
#include "game/gameplay/BlockType.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/KeySteering.h"
#include "game/gameplay/Player.h"
#include "game/presentation/AudioManager.h"

namespace engine {
class BoxCollider;
class Transform;
}  // namespace engine

namespace pawbeat {

class BlockManager;
class ItemBase;

class PlayerManager : public Singleton<PlayerManager> {
 public:
  using OnHandleGameState = engine::Delegate<void(int)>;

  static constexpr float MaxValue = 1.2f;
  static constexpr float rateScale = 10.0f;
  static constexpr float kDiamondRunLength = 25.0f;
  static constexpr int kDisplayLayer = 8;

  void Init() override;
  void Dispose() override;
  void RegisterDelegate(OnHandleGameState callBack);

  // --- lifecycle ---
  void GameReady(int id, int scale, AudioLoadFail loadFail, bool endless);
  void OnAudioLoad(int id);
  void GameStart();
  void GamePause();
  void GameResume();
  void GameDie();
  void GameRevive();
  void GameDiamond();
  void GameEnd();
  void GameRestart();

  // --- scoring ---
  void OnHandleHit(int num);
  void OnHandleBallPoint(int num);
  void OnHandleHitCake(int num);
  void UpdateProgress();

  // --- movement ---
  // `t`: seconds to the next beat; `dis`: the beat just left less the song's position (the lag to make up).
  void PlayerMove(double t, double dis);
  void PlayerTranslation(double t, double dis);
  void PlayerBlockFly(double t, double dis);
  void PlayerLongFly(double t, double dis);
  bool IsGround();
  bool IsLine(int curIndex);
  // Real seconds until the hop under way ends on its beat, or -1 when none is: a paced frame loop wakes for it.
  double SecondsToLanding() const;
  void OnHandleInvincibleUpdate(float val);
  void OnHandleInvincibleComplete();

  // --- per frame ---
  void OnUpdate();
  void OnLateUpdate();
  void UpdateBorderTrans();
  void CameraMove();

  // --- balls ---
  void InitPlayer();
  void ShowPlayer(const std::string& ani);
  void ShowStorePlayer(int playerID);
  void ChangePlayer(int playerID);
  void ShowRewardPlayer(int playerID);
  void RotatePlayer(float dis);
  void PlayAnimator(const std::string& aniName, int playerId);

  // The hop height for a beat interval of `t`: 5t², held within 0.5 .. 1.5.
  static float HopHeight(float t);

  // Read by the screens after (and during) a run.
  int ToPalyMp3ID = 0;
  std::string PlayingSongName;
  int PlayingScore = 0;
  int PlayingGoldNum = 0;
  int PlayingCake = 0;
  int StarCount = 0;
  int ReviveCount = 0;
  float PlayingTime = 0.0f;
  float curMP3Length = 0.0f;
  bool IsEndless = false;
  int EndlessTimes = 1;
  int endTimes = 3;
  float speedScale = 1.0f;
  float endlessScale = 0.07f;
  int FlyCount = 0;
  bool IsDied = false;

  // Movement.
  Player* player = nullptr;
  engine::Transform* playerParentTrans = nullptr;
  engine::Sequence moveSequence;
  int blockCheckIndex = 0;
  bool invincibleState = false;
  std::shared_ptr<Timer> invincibleTimer;
  float invincibleTime = 3.0f;
  float flyHeight = 0.8f;
  engine::Tween dieTween;
  float cameraSpeed = 4.0f;

  // Steering and camera.
  glm::vec3 startPos{0.0f};
  glm::vec3 mousePos{0.0f};
  glm::vec3 lastMousePos{0.0f};
  glm::vec3 tempPos{0.0f};
  glm::vec3 targetPos{0.0f};
  int screenWidth = 720;
  float moveScale = 20.0f;
  engine::Transform* cameraTrans = nullptr;
  float moveRate = 1.5f;
  // Keys, d-pad and stick, beside the drag.
  KeySteering keySteering;

  std::vector<ItemBase*> itemBaseList;
  glm::vec3 playerOriginPos{0.0f};
  glm::vec3 cameraOriginPos{0.0f};
  BlockManager* blockManager = nullptr;
  AudioManager* audioManager = nullptr;
  std::map<int, std::unique_ptr<Player>> playerDic;
  OnHandleGameState handleGameState;

 private:
  // The ball's z at the previous diamond check of the diamond run: a frame may step across a diamond.
  float diamondLastZ_ = 0.0f;
  bool hasDiamondLastZ_ = false;
  // Movement steps.
  void OnMoveUpdate();
  void OnMoveComplete();
  void OnFallUpdate();
  void OnFallComplete();
  void OnTranslationUpdate(pawbeat::BlockType kind);
  void OnTranslationComplete(pawbeat::BlockType kind);
  void OnLongFlyComplete();
  void Land();
  void ContinueMove();
  void UseFlyCount();
  void Die();
  void SongEnd();
  // The song was just started from its beginning: the next hop waits until its clock runs (see AwaitSong).
  void SongStarted();
  // True while a song just started is not heard yet; `then` is kept and run in the first frame it is.
  bool AwaitSong(std::function<void()> then);
  void RunAwaitedHop();
  engine::Sequence StartSequence(double t, double dis);
  void CancelInvincible();
  void CheckDiamod();

  pawbeat::GameState RunState() const;
  double SongPosition() const;
  void ReportGameState(pawbeat::GameState state);

  Player* TakePlayer(int playerID);
  void ShowResult();

  std::string hopClip = "Jump";
  bool anchored = false;
  // From SongStarted until the song's clock first moves past where it started.
  bool songStarting = false;
  double songStartPosition = 0.0;
  std::function<void()> awaitedHop;
};

}  // namespace pawbeat
