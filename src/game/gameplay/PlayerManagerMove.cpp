// The ball's movements: hops, slides and fly-overs, each one sequence ending on its tile's beat, and what
// happens at their end (landing, the late catch in the fall, extra lives, death).

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "game/config/RandomOrder.h"
#include "game/core/Common.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/core/VibrateTool.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/PlayerManager.h"
#include "game/presentation/EffectManager.h"

namespace pawbeat {
namespace {

// Moves the ball's parent along z from tile to tile in time with the song, one moveSequence at a
// time, while steering sets the ball's own local x. blockCheckIndex names the tile headed for, or
// the long tile being crossed. When a movement completes, the landing is tested or skipped, the
// index steps on, the lag behind the song is measured and the next movement starts. FlyCount and
// invincibleState, shared with the lifecycle code, decide whether a miss means a fall, a spent
// extra life or a fly-over. A time of -1 from BlockManager leads to SongEnd.
constexpr float kSettleSeconds = 0.1f;
constexpr float kFallDepth = -1.0f;
constexpr float kFallSeconds = 0.1f;
constexpr float kHopCameraSpeed = 1.8f;
constexpr float kMinHop = 0.5f;
constexpr float kMaxHop = 1.5f;
constexpr float kGroundReach = 1.0f;
constexpr float kGroundRadius = 0.3f;
constexpr float kLineRange = 0.8f;
constexpr int kLongVibrateMs = 20;
constexpr float kLongEffectSeconds = 1.0f;
// Every layer but the one of balls on display.
constexpr int32_t kGroundMask = ~(1 << PlayerManager::kDisplayLayer);

}  // namespace

// With 5t², an interval of 0.4 s gives 0.8; 0.2 s gives 0.2, raised to 0.5; 1 s gives 5, cut to
// 1.5.
float PlayerManager::HopHeight(float t) { return std::clamp(Common::Gravity * t * t * 0.5f, kMinHop, kMaxHop); }

engine::Sequence PlayerManager::StartSequence(double t, double dis) {
  moveSequence.Kill();
  // Summed in double: the lag is the difference of two song times; the tween's span is short enough for a float.
  const float duration = static_cast<float>(std::max(0.0, t + dis));
  // The distance uses the full interval and only the duration takes the lag: with t = 0.5 and dis
  // = -0.02 the ball covers 0.5 s of track in 0.48 s. Shortening both would leave it short of the
  // tile.
  const float z =
      (player ? player->Pos().z : playerParentTrans->Position().z) + Common::OriginSpeed * static_cast<float>(t);
  moveSequence = engine::TweenManager::Main().NewSequence(playerParentTrans);
  moveSequence.Insert(0.0f, engine::TweenPositionZ(*playerParentTrans, z, duration).SetEase(engine::Ease::Linear));
  return moveSequence;
}

void PlayerManager::PlayerMove(double t, double dis) {
  if (!playerParentTrans) return;
  engine::TweenPositionY(*playerParentTrans, 0.0f, kSettleSeconds);
  const float height = HopHeight(static_cast<float>(t));
  cameraSpeed = kHopCameraSpeed;
  // Rise and fall take half the corrected duration each, so the ball is back at y 0 just as the z
  // movement ends.
  const float half = static_cast<float>(std::max(0.0, t + dis) * 0.5);
  engine::Sequence hop = StartSequence(t, dis);
  hop.Insert(0.0f, engine::TweenPositionY(*playerParentTrans, height, half).SetEase(engine::Ease::OutQuart));
  hop.Insert(half, engine::TweenPositionY(*playerParentTrans, 0.0f, half).SetEase(engine::Ease::InQuart));

  // The index already points at the target, so the tile being left is one before it; the first hop
  // has none and counts as leaving a default tile.
  const pawbeat::BlockType left =
      blockCheckIndex == 0 ? BlockType::DefaultBlock : blockManager->GetBlockType(blockCheckIndex - 1);
  const int r = RandomOrder::Draw(8);
  if (left == BlockType::TurnRoundBlock) {
    static const char* const kSpins[] = {"lateright", "late", "rotate", "rotateright"};
    hopClip = kSpins[r % 4];
  } else {
    hopClip = player && player->PlayerID == 28 ? "Cat28_Jump" : "Jump";
  }
  hop.OnUpdate([this] { OnMoveUpdate(); });
  hop.OnComplete([this] { OnMoveComplete(); });
}

void PlayerManager::OnMoveUpdate() {
  blockManager->MoveBlock(blockCheckIndex, SongPosition(), IsEndless);
  if (player) player->UpdateAnimatorProgress(hopClip, moveSequence.ElapsedPercentage());
}

void PlayerManager::Land() {
  blockManager->HitBlock(blockCheckIndex, player ? player->Pos() : glm::vec3(0.0f), EndlessTimes, IsEndless);
}

// A hit lands. A miss with no extra life and no invincibility starts the 0.1 s fall, a miss with a
// life spends it, and an invincible miss goes on without Land, so that tile is not reported as
// hit.
void PlayerManager::OnMoveComplete() {
  if (IsGround()) {
    Land();
    ContinueMove();
  } else if (FlyCount <= 0 && !invincibleState) {
    dieTween = engine::TweenPositionY(*playerParentTrans, kFallDepth, kFallSeconds);
    dieTween.OnUpdate([this] { OnFallUpdate(); });
    dieTween.OnComplete([this] { OnFallComplete(); });
  } else if (FlyCount > 0 && !invincibleState) {
    UseFlyCount();
    ContinueMove();
  } else {
    ContinueMove();
  }
}

// A ball that touches its tile during the short fall was only a little late: it lands.
void PlayerManager::OnFallUpdate() {
  if (!IsGround()) return;
  // Killed before the next hop starts, or the fall would go on pulling y down and its completion
  // would judge the same tile again.
  dieTween.Kill();
  Land();
  ContinueMove();
}

// The life count is read afresh, since a fly-state message during the fall can set FlyCount to 1
// and save the ball.
void PlayerManager::OnFallComplete() {
  if (FlyCount <= 0 && !invincibleState) {
    Die();
  } else if (FlyCount > 0 && !invincibleState) {
    UseFlyCount();
    ContinueMove();
  } else {
    ContinueMove();
  }
}

// blockCheckIndex stays on the missed tile: GameRevive puts the ball back there, and GameStart
// sees IsDied and goes on from it.
void PlayerManager::Die() {
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleFlyCount, FlyCount);
  if (player) player->PlayParticle(false);
  ReportGameState(GameState::GameDie);
  IsDied = true;
}

void PlayerManager::UseFlyCount() {
  if (player) player->SetFlyEffect(true);
  // Sent before the decrement, so listeners get the count including the life being spent: 2 when
  // one will be left.
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleFlyCount, FlyCount);
  FlyCount -= 1;
  invincibleState = true;
  Timer::Cancel(invincibleTimer);
  invincibleTimer =
      Timer::Register(invincibleTime, Timer::CompleteCallback::Bind<&PlayerManager::OnHandleInvincibleComplete>(this),
                      Timer::UpdateCallback::Bind<&PlayerManager::OnHandleInvincibleUpdate>(this), false, false);
}

void PlayerManager::OnHandleInvincibleUpdate(float val) {
  // Runs from 1 down to 0: with 3 s of invincibility, a val of 0.75 gives 0.75.
  MessageManager::BroadMessageIfHeard(MessageNames::OnHandleInvicibleProgress, (invincibleTime - val) / invincibleTime);
}

// A fly-over under way is not cut short; the change takes effect when the next movement is chosen.
void PlayerManager::OnHandleInvincibleComplete() {
  invincibleState = false;
  if (player) player->SetFlyEffect(false);
}

void PlayerManager::ContinueMove() {
  // The whole step is repeated once the song runs, so the lag below is measured from a moving
  // clock.
  if (AwaitSong([this] { ContinueMove(); })) return;
  const int i = blockCheckIndex;
  const pawbeat::BlockType kind = blockManager->GetBlockType(i);
  if (IsLongKind(kind)) {
    const double d = blockManager->GetLongStartDisTime(i, IsEndless);
    // Negative when the ball is late: a beat at 10.00 with the song at 10.03 gives -0.03, and the
    // next movement is that much shorter. The index stays on the long tile until its end.
    const double lag = blockManager->GetBlockTime(i) - SongPosition();
    if (invincibleState && !IsLine(1)) {
      PlayerLongFly(d, lag);
    } else {
      PlayerTranslation(d, lag);
    }
    return;
  }
  if (kind == BlockType::ColorBlock && player) player->SetPlayerColor(blockManager->ColorIndex);
  const double beat = blockManager->GetBlockTime(i);
  const double position = SongPosition();
  blockCheckIndex = i + 1;
  const double t = blockManager->GetDisTime(i + 1, IsEndless);
  if (t == -1.0) {
    SongEnd();
    return;
  }
  if (!IsHoppingState(RunState())) return;
  // The index has moved on, so -1 means the tile just left. An invincible ball in line with it
  // hops as usual; one off to the side flies.
  if (invincibleState && !IsLine(-1)) {
    PlayerBlockFly(t, beat - position);
  } else {
    PlayerMove(t, beat - position);
  }
}

// Also called by GameStart after a revive on a long tile when no paused slide is left to resume.
void PlayerManager::PlayerTranslation(double t, double dis) {
  if (!playerParentTrans) return;
  if (player) player->PlayAnimator("Turn");
  const pawbeat::BlockType kind = blockManager->GetBlockType(blockCheckIndex);
  engine::Sequence slide = StartSequence(t, dis);
  slide.Insert(0.0f, engine::TweenPositionY(*playerParentTrans, 0.0f, kSettleSeconds).SetEase(engine::Ease::Linear));
  slide.OnUpdate([this, kind] { OnTranslationUpdate(kind); });
  slide.OnComplete([this, kind] { OnTranslationComplete(kind); });
}

void PlayerManager::OnTranslationUpdate(pawbeat::BlockType kind) {
  blockManager->MoveBlock(blockCheckIndex, SongPosition(), IsEndless);
  blockManager->UpdatePlayerPos(blockCheckIndex, player ? player->Pos() : glm::vec3(0.0f));
  // Steered off the side of a long tile; a slide tile follows the ball and cannot be left.
  if (kind != BlockType::LongBlock || IsGround()) return;
  if (FlyCount <= 0 && !invincibleState) {
    // The slide is not killed here: GameDie freezes it by time scale, and GameStart can resume it
    // after a revive.
    Die();
  } else if (FlyCount > 0 && !invincibleState) {
    UseFlyCount();
  }
}

void PlayerManager::OnTranslationComplete(pawbeat::BlockType kind) {
  if (kind == BlockType::LongBlock) {
    EffectManager::Instance()->PlayEffect(EffectPoolType::BlockPrefectEffect, player ? player->Pos() : glm::vec3(0.0f),
                                          kLongEffectSeconds);
    VibrateTool::Instance()->StartVibrate(kLongVibrateMs);
  }
  // Read before the index steps on, as it belongs to the long tile; the interval below is asked
  // for with the next tile's index.
  const double end = blockManager->GetLongEndTime(blockCheckIndex);
  const double position = SongPosition();
  blockCheckIndex += 1;
  const double t = blockManager->GetLongEndDisTime(blockCheckIndex, IsEndless);
  if (t == -1.0) {
    SongEnd();
    return;
  }
  // After a long tile the ball always hops, invincible or not.
  if (IsHoppingState(RunState())) PlayerMove(t, end - position);
}

// Rises to flyHeight in 0.1 s and stays there. Its end goes straight to ContinueMove with no
// ground test, so the tile flown to cannot be missed.
void PlayerManager::PlayerBlockFly(double t, double dis) {
  if (!playerParentTrans) return;
  engine::Sequence fly = StartSequence(t, dis);
  fly.Insert(0.0f, engine::TweenPositionY(*playerParentTrans, flyHeight, kSettleSeconds).SetEase(engine::Ease::Linear));
  fly.OnUpdate([this] { blockManager->MoveBlock(blockCheckIndex, SongPosition(), IsEndless); });
  fly.OnComplete([this] { ContinueMove(); });
}

// Flies the length of the long tile with the index still on it, so it needs its own completion,
// which measures the lag from the tile's end time.
void PlayerManager::PlayerLongFly(double t, double dis) {
  if (!playerParentTrans) return;
  engine::Sequence fly = StartSequence(t, dis);
  fly.Insert(0.0f, engine::TweenPositionY(*playerParentTrans, flyHeight, kSettleSeconds).SetEase(engine::Ease::Linear));
  fly.OnUpdate([this] { blockManager->MoveBlock(blockCheckIndex, SongPosition(), IsEndless); });
  fly.OnComplete([this] { OnLongFlyComplete(); });
}

void PlayerManager::OnLongFlyComplete() {
  const double end = blockManager->GetLongEndTime(blockCheckIndex);
  const double position = SongPosition();
  blockCheckIndex += 1;
  const double t = blockManager->GetLongEndDisTime(blockCheckIndex, IsEndless);
  if (t == -1.0) {
    SongEnd();
    return;
  }
  if (!IsHoppingState(RunState())) return;
  // Unlike after a slide, the ball may be beside the tile here, so it keeps flying unless
  // invincibility has ended or it is in line again.
  if (!invincibleState || IsLine(-1)) {
    PlayerMove(t, end - position);
  } else {
    PlayerBlockFly(t, end - position);
  }
}

double PlayerManager::SecondsToLanding() const {
  if (!moveSequence.IsPlaying()) return -1.0;
  // The scales multiply: 0.5 s left at a speed scale of 1.07 is about 0.467 real seconds. Paused
  // or dead the product is 0, which returns -1 rather than dividing by it.
  const double scale = static_cast<double>(moveSequence.TimeScale()) * engine::TweenManager::Main().TimeScale() *
                       engine::Time::TimeScale();
  if (scale <= 0.0) return -1.0;
  return std::max(0.0, static_cast<double>(moveSequence.Duration() - moveSequence.Elapsed()) / scale);
}

bool PlayerManager::IsGround() {
  if (!player) return false;
  // Only the target tile counts, so it alone is tested, not every collider of the map.
  const engine::BoxCollider* target = blockManager->GetCollider(blockCheckIndex);
  if (!target) return false;
  const glm::vec3 pos = player->Pos();
  // The capsule reaches 1.3 above and below the ball, so even at the bottom of the fall, y -1, it
  // still extends up to 0.3 and a late sideways move can catch the tile.
  return engine::Physics::CapsuleOverlaps(target, pos + glm::vec3(0.0f, kGroundReach, 0.0f),
                                          pos - glm::vec3(0.0f, kGroundReach, 0.0f), kGroundRadius, kGroundMask);
}

bool PlayerManager::IsLine(int curIndex) {
  if (!player || !player->playerTrans) return false;
  // Any argument but -1 means the current tile. With -1 the index must already have been stepped,
  // or tile 0 would ask for index -1. A ball at x 1.0 is in line with a tile at 0.4, but not with
  // one at -0.2.
  const int index = curIndex == -1 ? blockCheckIndex - 1 : blockCheckIndex;
  return std::fabs(player->playerTrans->LocalPosition().x - blockManager->GetBlockPos(index).x) <= kLineRange;
}

}  // namespace pawbeat
