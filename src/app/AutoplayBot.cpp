#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Input.h"
#include "engine/platform/SdlEventQueue.h"
#include "engine/scene/Transform.h"
#include "game/core/Common.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/presentation/AudioManager.h"
#include "game/progress/UserDataCtrl.h"

namespace pawbeat::app {
namespace {

constexpr int64_t kFinger = 1;
constexpr float kPressX = 360.0f;
constexpr float kPressY = 300.0f;
// A finger near the screen's edge lifts and lands again in the middle.
constexpr float kEdgeMargin = 30.0f;
// How fast the finger closes on its aim (per second): a quick, smooth slide rather than a jump.
constexpr float kAimRate = 20.0f;
// Off-centre aim of the good bot: just outside the perfect zone (0.6), well inside the tile.
constexpr float kGoodOffset = 0.65f;
// Where the giving-up bot sends the ball: beyond a tile's collider (0.8) plus the ball's reach (0.3), inside
// the steering bound.
constexpr float kOffTrackX = 1.15f;
// The run's steering reaches its target within the frame below 200 frames per second.
constexpr double kFullStepBelowFps = 200.0;
constexpr float kResyncDistance = 0.02f;
// The key bot lets go this close to its aim: a frame's step at the start speed, well inside the perfect zone.
constexpr float kKeyTolerance = 0.06f;

float TileX(BlockManager& track, int index) { return track.GetBlockPos(index).x; }

// The next slide point (or end line) still to take on the slide the ball is on; nullopt when none is left.
std::optional<float> NextSlidePointX(BlockManager& track, float ballZ, float slideEndZ) {
  std::optional<float> best;
  float bestZ = 0.0f;
  for (const auto& item : track.ballItemList) {
    if (item->IsChecked) continue;
    glm::vec3 at = item->ItemPos();
    // Taken within 1 unit either side; points not yet armed wait far ahead.
    if (at.z < ballZ - BlockManager::kBallPointRange || at.z > slideEndZ + BlockManager::kBallPointRange) continue;
    if (!best || at.z < bestZ) {
      best = at.x;
      bestZ = at.z;
    }
  }
  return best;
}

}  // namespace

AutoplayBot::AutoplayBot(AutoplayMode mode) : mode_(mode) {
  if (mode_.kind == AutoplayMode::Kind::Keys) engine::SdlEventQueue::Open();
}

void FingerModel::Anchor(float pointerX, float ballX) {
  anchorPointer_ = pointerX;
  anchorBall_ = ballX;
}

float FingerModel::BallFor(float pointerX, float sensitivity) const {
  float x = anchorBall_ + sensitivity * (pointerX - anchorPointer_) / kReferenceWidth;
  return std::clamp(x, -kBound, kBound);
}

float FingerModel::PointerFor(float wantedX, float sensitivity) {
  if (sensitivity <= 0.0f) return anchorPointer_;
  wantedX = std::clamp(wantedX, -kBound, kBound);
  float pointer = anchorPointer_ + (wantedX - anchorBall_) * kReferenceWidth / sensitivity;
  float ball = BallFor(pointer, sensitivity);
  if (std::fabs(ball) >= kBound) Anchor(pointer, ball);
  return pointer;
}

std::optional<float> AutoplayBot::WantedX() {
  if (mode_.kind == AutoplayMode::Kind::Still) return std::nullopt;
  GameState state = GameCtrl::Instance()->GameState();
  PlayerManager* run = PlayerManager::Instance();
  if (!IsMovingState(state) || !run->player || !run->player->playerTrans) return std::nullopt;
  if (state == GameState::GameDiamond) return 0.0f;  // the middle column of the diamond field

  BlockManager& track = *BlockManager::Instance();
  const int index = run->blockCheckIndex;
  if (index < 0 || index >= static_cast<int>(track.blocks.size())) return std::nullopt;

  if (mode_.kind == AutoplayMode::Kind::Miss && !missDone_ && index >= mode_.missAt) givingUp_ = true;
  const float tileX = TileX(track, index);
  if (givingUp_) return tileX >= 0.0f ? -kOffTrackX : kOffTrackX;

  const double song = AudioManager::Instance()->PlayingTime();
  const BlockType kind = track.GetBlockType(index);
  const bool onLongTile = IsLongKind(kind) && song >= track.GetBlockTime(index);
  if (onLongTile) {
    if (kind == BlockType::SlipLongBlock) {
      float ballZ = run->player->playerTrans->Position().z;
      float endZ = ballZ + static_cast<float>(track.GetLongEndTime(index) - song) * Common::OriginSpeed;
      if (auto x = NextSlidePointX(track, ballZ, endZ)) return *x;
      return aimX_;
    }
    return tileX;  // stay on the long tile whatever the landing was
  }
  if (mode_.kind == AutoplayMode::Kind::Good) return tileX + (tileX > 0.0f ? -kGoodOffset : kGoodOffset);
  return tileX;
}

void AutoplayBot::Press(engine::Input& input, float ballX) {
  pointerX_ = kPressX;
  model_.Anchor(pointerX_, ballX);
  aimX_ = ballX;
  expectedX_ = ballX;
  input.ContactDown(kFinger, {pointerX_, kPressY});
  held_ = true;
}

void AutoplayBot::Release(engine::Input& input) {
  if (!held_) return;
  input.ContactUp(kFinger, {pointerX_, kPressY});
  held_ = false;
}

void AutoplayBot::SteerByKeys(engine::Input& input, std::optional<float> wanted) {
  int direction = 0;
  if (wanted) {
    const float diff = *wanted - PlayerManager::Instance()->player->playerTrans->LocalPosition().x;
    if (std::fabs(diff) > kKeyTolerance) direction = diff > 0.0f ? 1 : -1;
  }
  if (direction != heldDirection_) {
    if (heldDirection_ != 0)
      engine::SdlEventQueue::PushKey(heldDirection_ > 0 ? engine::Key::Right : engine::Key::Left, false);
    if (direction != 0) engine::SdlEventQueue::PushKey(direction > 0 ? engine::Key::Right : engine::Key::Left, true);
    heldDirection_ = direction;
  }
  engine::SdlEventQueue::Pump(input);
}

void AutoplayBot::BeforeFrame(engine::Input& input, double deltaSeconds) {
  GameState state = GameCtrl::Instance()->GameState();
  if (state == GameState::GameDie && givingUp_) {
    givingUp_ = false;
    missDone_ = true;
  }
  std::optional<float> wanted = WantedX();
  if (mode_.kind == AutoplayMode::Kind::Keys) {
    SteerByKeys(input, wanted);
    return;
  }
  if (!wanted) {
    Release(input);
    return;
  }
  if (!held_) {
    Press(input, PlayerManager::Instance()->player->playerTrans->LocalPosition().x);
    return;
  }
  float step = std::min(1.0f, static_cast<float>(deltaSeconds) * kAimRate);
  aimX_ += (*wanted - aimX_) * step;
  float sensitivity = UserDataCtrl::Instance()->Sensitivity();
  float pointer = model_.PointerFor(aimX_, sensitivity);
  if (pointer < kEdgeMargin || pointer > FingerModel::kReferenceWidth - kEdgeMargin) {
    Release(input);  // lands again in the middle next frame, anchored where the ball is then
    return;
  }
  pointerX_ = pointer;
  expectedX_ = model_.BallFor(pointerX_, sensitivity);
  input.ContactMove(kFinger, {pointerX_, kPressY});
}

void AutoplayBot::AfterFrame(double deltaSeconds) {
  if (mode_.kind == AutoplayMode::Kind::Keys) return;
  if (!held_ || deltaSeconds <= 0.0 || 1.0 / deltaSeconds > kFullStepBelowFps) return;
  PlayerManager* run = PlayerManager::Instance();
  if (!run->player || !run->player->playerTrans) return;
  float ballX = run->player->playerTrans->LocalPosition().x;
  if (std::fabs(ballX - expectedX_) > kResyncDistance) model_.Anchor(pointerX_, ballX);
}

}  // namespace pawbeat::app
