// The track during a run: bringing tiles in, per-frame checks of moving tiles and items, landings and the
// recycling of the daily challenge's passes.

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/core/Common.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/core/VibrateTool.h"
#include "game/gameplay/BlockManager.h"
#include "game/gameplay/ReachedZ.h"
#include "game/gameplay/TrackHooks.h"
#include "game/presentation/EffectManager.h"

namespace pawbeat {
namespace {

constexpr int kItemVibrateMs = 20;
constexpr int kBallPointScore = 3;
constexpr float kEffectSeconds = 1.0f;

}  // namespace

void BlockManager::MoveBlock(int index, double curTime, bool endless) {
  int count = static_cast<int>(blocks.size());
  if (index == count) {
    if (endless) UpdateBallPointTarget();
    return;
  }
  if (index < 0 || index > count) return;
  // Near the end of an endless pass, the first tiles of the next one are brought in regardless of
  // their beat. With 40 tiles and moveCount 5, index 36 brings in tile 1 and index 39 tile 4;
  // index 35 brings in none, so tile 0 is left out.
  if (endless && index + moveCount > BlockLength) {
    int next = index + moveCount - BlockLength;
    if (next < count) {
      blocks[static_cast<std::size_t>(next)]->MoveBlock();
      TrackMoving(next);
    }
  }
  for (int i = index; i < count; ++i) {
    BlockBase& tile = *blocks[static_cast<std::size_t>(i)];
    bool due = tile.BlockTime - curTime <= Common::DisTime;
    if (!due) {
      // A tile beyond the look-ahead ends the search only when beats are sorted; otherwise a later
      // tile may still be due.
      if (beatsInOrder) break;
      continue;
    }
    bool slide = tile.BlockType == BlockType::SlipLongBlock;
    if (tile.TargetState) {
      // This slide tile needs no glide, so its points are started directly instead of by the
      // glide's callback. MoveIndex remembers the ball index that last started a slide, so
      // repeated calls with the same index do not start another.
      if (slide && !tile.PointState && index != MoveIndex) {
        tile.PointState = true;
        MoveIndex = index;
        MoveBallPoint();
      }
      TrackMoving(i);
      continue;
    }
    if (slide && index != MoveIndex) {
      MoveIndex = index;
      // The points must wait for the tile to arrive, so their start hangs on the end of its glide.
      // A callback already set is kept.
      if (!tile.moveDoneCallBack) tile.moveDoneCallBack = [this] { MoveBallPoint(); };
    }
    tile.MoveBlock();
    TrackMoving(i);
  }
}

// Tiles that are not sweeping yet are ignored, and MoveBlock asks again on later calls. The flag
// keeps an index from being listed twice, which would move the tile twice in a frame.
void BlockManager::TrackMoving(int index) {
  BlockBase& tile = *blocks[static_cast<std::size_t>(index)];
  if (!tile.startMove || tile.trackedMoving) return;
  tile.trackedMoving = true;
  movingNow_.push_back(index);
}

void BlockManager::ItemWindow::Seal() { ordered = std::is_sorted(leastZ.begin(), leastZ.end()); }

// Re-armed items can be picked up again, so the scan has to restart at the first one.
void BlockManager::ItemWindow::MoveOn(float distance) {
  for (float& z : leastZ) z += distance;
  from = 0;
}

template <typename Check>
void BlockManager::ScanItems(std::vector<std::unique_ptr<ItemBase>>& list, ItemWindow& window, float ballZ,
                             Check check) {
  const bool windowed = window.leastZ.size() == list.size();
  if (!windowed) window.from = 0;  // items made behind the builder's back: check them all
  while (window.from < list.size() && list[window.from]->IsChecked) ++window.from;
  for (std::size_t i = window.from; i < list.size(); ++i) {
    // The stored z is the least an item can have, so in a sorted list nothing from here on is
    // reachable. With the ball at 50, an entry of 51.2 exceeds 51 and ends the scan.
    if (windowed && window.ordered && window.leastZ[i] > ballZ + kItemReach) break;
    if (!list[i]->IsChecked) check(*list[i]);
  }
}

// Takes one slide's pair of bounds from the queue and starts its items; the pair 4 and 8 starts
// items 4 to 7 with k from 0 to 3. The pair then goes to the back, so the queue comes round to it
// again in the next pass.
void BlockManager::MoveBallPoint() {
  if (ballIndexQueue.size() < 2) return;
  int a = ballIndexQueue.front();
  ballIndexQueue.pop_front();
  int b = ballIndexQueue.front();
  ballIndexQueue.pop_front();
  for (int k = 0; k < b - a; ++k) {
    std::size_t at = static_cast<std::size_t>(a + k);
    if (at < ballItemList.size()) ballItemList[at]->MoveItem(k);
  }
  ballIndexQueue.push_back(a);
  ballIndexQueue.push_back(b);
}

void BlockManager::UpdateBallPointTarget() {
  // MoveBlock and the timing queries can all arrive here at the end of a pass. Without this flag
  // each call would shift the items by another pass length; the next landing clears it.
  if (itemsRearmed) return;
  itemsRearmed = true;
  for (auto* list : {&ballItemList, &vibrateItemList, &cakeItemList}) {
    for (auto& item : *list) item->UpdateItemTarget(lastDisValue);
  }
  // Slide points move one pass on now, vibration points with their tiles as those are recycled.
  ballItemWindow_.MoveOn(lastDisValue);
  vibrateItemWindow_.MoveOn(lastDisValue);
}

void BlockManager::HitBlock(int index, const glm::vec3& pos, int endlessTimes, bool endless) {
  if (!ValidIndex(index)) return;
  itemsRearmed = false;
  BlockBase& tile = *blocks[static_cast<std::size_t>(index)];
  if (tile.BlockType == BlockType::ColorBlock && curBlockScene) {
    // The scene's index already names the next palette row. Tiles must take it before ChangeColor
    // paints that row and steps on, or they would be one row ahead of the background.
    ColorIndex = curBlockScene->ColorIndex;
    BlockBase::ChangeBlockColor(ColorIndex);
    curBlockScene->ChangeColor(true);
  }
  tile.HitBlock(pos);
  if (TrackHooks::OnLanded) TrackHooks::OnLanded(index, tile.BlockTime);
  // The road lights from a count of 5; 4 or less puts it out.
  if (curBlockScene) curBlockScene->ScenePerfectX5(BlockBase::HitCount > kPerfectGlowAbove);

  // Tiles are recycled five landings late, when the ball is well past them. With 40 tiles, landing
  // on 6 to 39 sends on tiles 1 to 34, and landings 1 to 5 of the next pass send on 39 down to 35.
  // Landing 0 would give 40, which Recycle ignores.
  if (endless && index > moveCount) {
    Recycle(index - moveCount);
  } else if (index <= moveCount && endlessTimes >= 2) {
    Recycle(BlockLength - index);
  }
}

void BlockManager::Recycle(int index) {
  // Tile 0 stays behind: the last tile of a pass stands where the next pass begins.
  if (index > 0 && ValidIndex(index)) blocks[static_cast<std::size_t>(index)]->UpdateBlockBase(lastDisValue);
}

void BlockManager::UpdatePlayerPos(int index, const glm::vec3& pos) {
  if (ValidIndex(index)) blocks[static_cast<std::size_t>(index)]->UpdatePlayerPos(pos);
}

void BlockManager::UpdateScenePos(float left, const glm::vec3& playerPos) {
  if (curBlockScene) curBlockScene->UpdateScenePos(left, playerPos.z);
  OnUpdate(playerPos);
}

void BlockManager::ResetBlockPos(int index) {
  for (int i = index; i < index + reviveCount; ++i) {
    if (ValidIndex(i)) blocks[static_cast<std::size_t>(i)]->ResetMiddlePos();
  }
}

void BlockManager::OnUpdate(const glm::vec3& playerPos) {
  // Moving tiles sweep on song time: the run's speed scale (the daily passes play the song faster) is the global
  // tween scale, so a tile still stands at its beat-map x on its beat.
  const float dt = engine::Time::DeltaTime() * engine::TweenManager::Main().TimeScale();
  // The list is compacted in place: indices still moving slide to the front and the rest is cut
  // off after the loop.
  std::size_t kept = 0;
  for (int index : movingNow_) {
    if (!ValidIndex(index)) continue;
    BlockBase& tile = *blocks[static_cast<std::size_t>(index)];
    tile.OnUpdate(dt);
    if (tile.startMove) {
      movingNow_[kept++] = index;
    } else {
      tile.trackedMoving = false;  // hit or re-centred: it moves again only when brought in again
    }
  }
  movingNow_.resize(kept);

  ScanItems(ballItemList, ballItemWindow_, playerPos.z, [&](ItemBase& item) {
    glm::vec3 at = item.ItemPos();
    // A point counts when the ball is within 1 unit both along and across the track, so it need
    // not be hit exactly. Taking one raises the same streak count that lights the road.
    if (std::fabs(playerPos.z - at.z) <= checkDis && std::fabs(playerPos.x - at.x) <= 1.0f) {
      EffectManager::Instance()->PlayEffect(EffectPoolType::BallEffect, playerPos, kEffectSeconds);
      item.HitDiamond();
      VibrateTool::Instance()->StartVibrate(kItemVibrateMs);
      if (TrackHooks::OnHandleBallPoint) TrackHooks::OnHandleBallPoint(kBallPointScore);
      ++BlockBase::HitCount;
      MessageManager::BroadMessage(MessageNames::OnHandleHit, BlockBase::HitCount);
    } else if (playerPos.z - at.z > kPassedDistance) {
      // A missed point is retired by the same call as a taken one, but without effect, vibration,
      // score or streak.
      item.HitDiamond();
    }
  });

  for (auto& diamond : items) {
    if (!diamond->IsChecked) diamond->RotateItem(dt);
  }

  ScanItems(vibrateItemList, vibrateItemWindow_, playerPos.z, [&](ItemBase& item) {
    glm::vec3 at = item.ItemPos();
    // Only z matters here, since the point rides the tile under the ball; a cake also needs x
    // within 0.25.
    if (ReachedZ(playerPos.z, lastPlayerZ, hasLastPlayerZ, at.z, kVibratePointRange)) {
      EffectManager::Instance()->PlayEffect(EffectPoolType::BlockPrefectEffect, at, kEffectSeconds);
      item.HitItem(false);
      VibrateTool::Instance()->StartVibrate(kItemVibrateMs);
    } else if (playerPos.z - at.z > kPassedDistance) {
      item.HitItem(false);
    }
  });

  for (auto& cake : cakeItemList) {
    if (cake->IsChecked) continue;
    cake->RotateItem(dt);
    glm::vec3 at = cake->ItemPos();
    if (ReachedZ(playerPos.z, lastPlayerZ, hasLastPlayerZ, at.z, kCakeRange) &&
        std::fabs(playerPos.x - at.x) <= kCakeRange) {
      cake->HitItem(false);
      if (TrackHooks::OnHandleHitCake) TrackHooks::OnHandleHitCake(1);
    } else if (playerPos.z - at.z > kPassedDistance) {
      cake->HitItem(false);
    }
  }
  // Stored last, because the checks above still need the previous frame's z. The flag is false
  // after GameEnd, so a new run does not compare with the old run's position.
  lastPlayerZ = playerPos.z;
  hasLastPlayerZ = true;
}

}  // namespace pawbeat
