/*
 * Turns accepted beat-map rows into a track, takes it down again and answers timing and place
 * questions by tile index. Both loaders go through BuildTrack, which empties the old track, drops
 * tile pools of other sceneries, has BuildRows create tiles and items, and then readies the
 * scenery and its palette. The order matters: the speed must be set before rows become z values,
 * and the tile count before cakes are placed. A failed load ends with an empty track and destroyed
 * pools, while GameEnd alone parks objects for reuse. The timing queries also have side effects
 * near the end of the track, where they lay out diamonds or re-arm items.
 */
#include "game/gameplay/BlockManager.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "game/config/RandomOrder.h"
#include "game/config/SceneListManager.h"
#include "game/config/SongConfigAsset.h"
#include "game/config/SongListManager.h"
#include "game/core/Common.h"
#include "game/core/GameCommons.h"
#include "game/core/GameTools.h"
#include "game/gameplay/BeatMapRules.h"
#include "game/gameplay/TrackHooks.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/GamePoolManager.h"

namespace pawbeat {
namespace {

constexpr int kDailySceneId = 4;
constexpr float kDiamondStart = 5.0f;
constexpr float kDiamondRowStep = 2.0f;
constexpr int kDiamondColumns = 3;
constexpr const char* kNotLong = "the block Index is not long block";

// Tiles of another scenery would only wait in their pools: a track takes its own kinds. Vibration points and cakes
// may still sit, switched off, on those tiles: their pools go first.
void DropOtherSceneryTiles(int sceneId) {
  GamePoolManager* pools = GamePoolManager::Instance();
  const PoolType shortKind = BlockBase::PoolTypeFor(sceneId, BlockType::DefaultBlock);
  const PoolType longKind = BlockBase::PoolTypeFor(sceneId, BlockType::LongBlock);
  bool other = false;
  for (const auto& [type, objects] : pools->poolDic) {
    other = other || (GamePoolManager::IsBlockPool(type) && type != shortKind && type != longKind);
  }
  // When the block pools hold only this scenery's kinds, nothing is destroyed, so replaying in the
  // same scenery also keeps the parked vibration points and cakes.
  if (!other) return;
  pools->DestroyPool(PoolType::VibratePoint);
  pools->DestroyPool(PoolType::Cake);
  pools->DestroyBlockPoolsExcept({shortKind, longKind});
}

template <typename List>
void DisposeAll(List& list) {
  for (auto& entry : list) entry->Dispose();
  list.clear();
}

}  // namespace

void BlockManager::Init() {}

bool BlockManager::LoadConfigByID(int id) {
  GameEnd();
  SongID = id;
  const std::vector<SongConfig>* rows = SongConfigAsset::Instance()->GetSongConfigByID(id);
  bool daily = TrackHooks::IsDaily();
  const SongList* song =
      rows && BeatMapRules::Check(id, *rows, daily) ? SongListManager::Instance()->GetSongByID(id) : nullptr;
  if (!song) {
    DestroyPools();  // no run follows: nothing to keep the previous track's objects for
    return false;
  }
  int sceneId = song->sceneId;
  // The daily challenge overrides the song's own scenery, even when that is -1, the value that
  // asks for a random one. The 1 added to the draw shifts the pick past scenery 0.
  if (daily) {
    sceneId = kDailySceneId;
  } else if (song->sceneId == -1) {
    sceneId = 1 + RandomOrder::Draw(SceneListManager::Instance()->GetSceneCount() - 1);
  }
  // The rules were already checked above, so BuildTrack is told not to run them a second time.
  return BuildTrack(id, *rows, song->speed, sceneId, false);
}

bool BlockManager::LoadBeatMap(int songID, const std::vector<SongConfig>& rows, float speed, int sceneId) {
  return BuildTrack(songID, rows, speed, TrackHooks::IsDaily() ? kDailySceneId : sceneId, true);
}

bool BlockManager::BuildTrack(int songID, const std::vector<SongConfig>& rows, float speed, int sceneId,
                              bool checkRules) {
  GameEnd();
  SongID = songID;
  bool daily = TrackHooks::IsDaily();
  if (checkRules && !BeatMapRules::Check(songID, rows, daily)) {
    DestroyPools();
    return false;
  }
  // Calling back() needs at least one row, which is why the rule check has to come before this
  // line on both load paths.
  TotalLength = rows.back().time;
  curSceneId = sceneId;
  // BuildRows multiplies row times by this speed to get z, so it has to be set first. At 8 units a
  // second, a row at 2.5 s lies at z = 20.
  Common::OriginSpeed = speed;
  MoveIndex = 0;
  DropOtherSceneryTiles(sceneId);
  // A failed build can leave some tiles and items behind: GameEnd parks them first, then their
  // pools are destroyed.
  if (!BuildRows(rows, curSceneId)) {
    GameEnd();
    DestroyPools();
    return false;
  }
  BlockLength = static_cast<int>(blocks.size());

  // Sceneries are cached by id, so the lookup inserts an empty entry the first time and a later
  // track in the same scenery reuses the object.
  auto& scene = sceneDic[curSceneId];
  if (!scene) scene = std::make_unique<BlockScene>(curSceneId);
  curBlockScene = scene.get();
  ColorIndex = SceneListManager::Instance()->GetSceneColorId(curSceneId);
  // Tiles get the scenery's first palette row here, and ResetScene paints the background with the
  // same row before stepping its own index. With a first row of 6, both show 6 and the scene then
  // holds 7, ready for the first colour tile.
  BlockBase::ChangeBlockColor(ColorIndex);
  curBlockScene->ResetScene();

  if (daily) PlaceCakes();
  // The z of the last tile is the length of one pass, the distance by which tiles and items are
  // moved on. With the last tile at 400, a pass shifts things by 400.
  lastDisValue = blocks.back()->ZValue;
  return true;
}

bool BlockManager::BuildRows(const std::vector<SongConfig>& rows, int sceneId) {
  double lastBeat = 0.0;
  for (const SongConfig& row : rows) {
    const std::string& type = row.type;
    if (auto kind = ShortBlockTypeOf(type)) {
      if (*kind == BlockType::MoveBlock) moveList.push_back(static_cast<int>(blocks.size()));
      blocks.push_back(std::make_unique<BlockBase>(row, sceneId, 0.0f, *kind));
    } else if (type == "d1" || type == "e1") {
      // Notes where this slide's items begin; the closing row later adds the index one past its
      // end line. With 4 items in the list, three points and an end line give the pair 4 and 8,
      // which MoveBallPoint reads as items 4 to 7.
      if (type == "e1") ballIndexQueue.push_back(static_cast<int>(ballItemList.size()));
      // A long tile can only be made at its closing row, so its place in landing order is
      // remembered now. Stacks pair a closing row with the latest opening still unclosed, and a
      // closing row without an opening would read an empty stack.
      indexStack.push(static_cast<int>(blocks.size()));
      configStack.push(row);
    } else if (type == "d3") {
      vibrateQueue.push_back(row);
    } else if (type == "d2") {
      SongConfig open = configStack.top();
      configStack.pop();
      int at = indexStack.top();
      indexStack.pop();
      auto tile = std::make_unique<BlockBase>(open, row, sceneId, 0.0f, BlockType::LongBlock);
      engine::Transform* parent = tile->BlockTrans;
      // Tiles met between opening and closing are already in the list, so the long tile is
      // inserted before them. Opened at 5 with two short tiles since, it takes 5 and they become 6
      // and 7. Indices still on the stack are no greater than this one, so they stay valid.
      blocks.insert(blocks.begin() + at, std::move(tile));
      std::size_t waiting = vibrateQueue.size();
      // The whole queue is drained, so waiting points go to the long tile that closes now.
      for (std::size_t k = 0; k < waiting; ++k) {
        SongConfig point = vibrateQueue.front();
        vibrateQueue.pop_front();
        // The offset is measured from the tile's opening row because the tile is the point's
        // parent. An opening at 10.0 s and a point at 10.5 s, at speed 8, put it 4 units along the
        // tile.
        glm::vec3 offset(0.0f, 0.0f, static_cast<float>(point.time - open.time) * Common::OriginSpeed);
        vibrateItemList.push_back(std::make_unique<ItemBase>(offset, parent, PoolType::VibratePoint));
        // The window holds world z, unlike the item's offset. It needs exactly one entry per item
        // in the same order, since ScanItems pairs the two lists by index.
        vibrateItemWindow_.leastZ.push_back(blocks[static_cast<std::size_t>(at)]->OriginPos.z + offset.z);
      }
    } else if (type == "e3") {
      glm::vec3 pos(row.pos_x, 0.0f, static_cast<float>(row.time) * Common::OriginSpeed);
      ballItemList.push_back(std::make_unique<ItemBase>(pos, GameCommons::BlockParent, PoolType::PointBlock));
      ballItemWindow_.leastZ.push_back(pos.z);
    } else if (type == "e2") {
      glm::vec3 pos(0.0f, 0.0f, static_cast<float>(row.time) * Common::OriginSpeed);
      ballItemList.push_back(std::make_unique<ItemBase>(pos, GameCommons::BlockParent, PoolType::PointEndLine));
      ballItemWindow_.leastZ.push_back(pos.z);
      ballIndexQueue.push_back(static_cast<int>(ballItemList.size()));
      SongConfig open = configStack.top();
      configStack.pop();
      int at = indexStack.top();
      indexStack.pop();
      blocks.insert(blocks.begin() + at,
                    std::make_unique<BlockBase>(open, row, sceneId, 0.0f, BlockType::SlipLongBlock));
    }
  }
  for (const auto& tile : blocks) {
    // A tile without its object fails the whole build; the caller does the cleaning up.
    if (!tile->blockObj) {
      engine::Log::Error("the track of song " + std::to_string(SongID) +
                         " cannot be built: a tile template is missing");
      return false;
    }
  }
  beatsInOrder = true;
  for (const auto& tile : blocks) {
    // Equal beats still count as ordered. Beats 1.0, 1.5, 1.5 pass, but 2.0 followed by 1.8 makes
    // MoveBlock look through all remaining tiles instead of stopping early.
    if (tile->BlockTime < lastBeat) beatsInOrder = false;
    lastBeat = tile->BlockTime;
  }
  // Moving tiles were counted before long tiles were inserted in front of them; the indices follow the tiles.
  moveList.clear();
  for (int i = 0; i < static_cast<int>(blocks.size()); ++i) {
    if (blocks[static_cast<std::size_t>(i)]->BlockType == BlockType::MoveBlock) moveList.push_back(i);
    if (blocks[static_cast<std::size_t>(i)]->startMove) TrackMoving(i);  // in place from the start
  }
  ballItemWindow_.Seal();
  vibrateItemWindow_.Seal();
  return !blocks.empty();
}

void BlockManager::PlaceCakes() {
  for (int index : GameTools::GetRandomArr(1, BlockLength, kCakeCount)) {
    engine::Transform* tile = blocks[static_cast<std::size_t>(index)]->BlockTrans;
    cakeItemList.push_back(std::make_unique<ItemBase>(0.0f, tile, PoolType::Cake));
    cakeBlockIndex.push_back(index);
  }
}

void BlockManager::GenerateDiamond() {
  // The timing queries can ask for the same index repeatedly, so a non-empty list ends the call
  // and keeps the diamonds from being laid out twice.
  if (DiamondCount <= 0 || blocks.empty() || !items.empty()) return;
  float z0 = blocks.back()->ZValue;
  for (int i = 0; i < DiamondCount; ++i) {
    // Integer division puts three diamonds in a row. With the last tile at z = 200, diamonds 0 to
    // 2 lie at 205, 3 to 5 at 207, and the last of 30 at 223.
    float z = z0 + kDiamondStart + kDiamondRowStep * static_cast<float>(i / kDiamondColumns);
    items.push_back(std::make_unique<ItemBase>(z, i % kDiamondColumns));
  }
}

// Cakes and vibration points are children of tiles, so they are given up before the tiles. Every
// list is left empty, which makes repeated calls harmless; the scenery and the pools stay.
void BlockManager::GameEnd() {
  DisposeAll(cakeItemList);
  cakeBlockIndex.clear();
  DisposeAll(vibrateItemList);
  DisposeAll(blocks);
  moveList.clear();
  movingNow_.clear();
  ballItemWindow_.Clear();
  vibrateItemWindow_.Clear();
  ballIndexQueue.clear();
  DisposeAll(items);
  DisposeAll(ballItemList);
  vibrateQueue.clear();
  configStack = {};
  indexStack = {};
  BlockLength = 0;
  itemsRearmed = false;
  hasLastPlayerZ = false;
  EffectManager::Instance()->Dispose();
}

void BlockManager::DestroyPools() {
  GamePoolManager* pools = GamePoolManager::Instance();
  // Items first: some sit on tiles, and would go with them behind their pool's back.
  for (PoolType type :
       {PoolType::Diamond, PoolType::PointBlock, PoolType::PointEndLine, PoolType::VibratePoint, PoolType::Cake}) {
    pools->DestroyPool(type);
  }
  pools->DestroyBlockPool();
}

void BlockManager::DisposeBlockScene() {
  for (auto it = sceneDic.begin(); it != sceneDic.end();) {
    if (it->first == curSceneId && it->second.get() == curBlockScene) {
      ++it;
    } else {
      it = sceneDic.erase(it);
    }
  }
}

bool BlockManager::ValidIndex(int index) const { return index >= 0 && index < static_cast<int>(blocks.size()); }

// An index equal to the tile count means the ball has run past the last tile, which is no error.
// In endless mode the question itself moves the items on to the next pass.
bool BlockManager::AtTrackEnd(int index, bool endless) {
  if (index != static_cast<int>(blocks.size())) return false;
  if (endless) UpdateBallPointTarget();
  return true;
}

double BlockManager::GetDisTime(int index, bool endless) {
  if (AtTrackEnd(index, endless)) return -1.0f;
  if (!ValidIndex(index)) {
    engine::Log::Error("GetDisTime: no tile " + std::to_string(index));
    return -1.0f;
  }
  // Equality lets a single index set this off: with 40 tiles and moveCount 5, it is tile 35.
  if (!endless && static_cast<int>(blocks.size()) == index + moveCount) GenerateDiamond();
  double result = index == 0 ? 0.0
                             : blocks[static_cast<std::size_t>(index)]->BlockTime -
                                   blocks[static_cast<std::size_t>(index - 1)]->BlockTime;
  LastBlockTime = result;
  return result;
}

double BlockManager::GetLongStartDisTime(int index, bool endless) {
  if (AtTrackEnd(index, endless)) return -1.0f;
  if (!ValidIndex(index) || !IsLongKind(blocks[static_cast<std::size_t>(index)]->BlockType)) {
    engine::Log::Error(kNotLong);
    return -1.0f;
  }
  return blocks[static_cast<std::size_t>(index)]->DisTime;
}

// Here `index` is the tile after the long one, unlike in GetLongStartDisTime, where it is the long
// tile itself. A long tile ending at 12.0 followed by a beat at 12.5 gives 0.5. The diamond
// trigger is repeated so that either query can reach it.
double BlockManager::GetLongEndDisTime(int index, bool endless) {
  if (AtTrackEnd(index, endless)) return -1.0f;
  if (!endless && static_cast<int>(blocks.size()) == index + moveCount) GenerateDiamond();
  if (!ValidIndex(index) || index == 0 || !IsLongKind(blocks[static_cast<std::size_t>(index - 1)]->BlockType)) {
    engine::Log::Error(kNotLong);
    return -1.0f;
  }
  return blocks[static_cast<std::size_t>(index)]->BlockTime - blocks[static_cast<std::size_t>(index - 1)]->LongEndTime;
}

double BlockManager::GetLongEndTime(int index) {
  if (!ValidIndex(index) || !IsLongKind(blocks[static_cast<std::size_t>(index)]->BlockType)) {
    engine::Log::Error(kNotLong);
    return -1.0f;
  }
  return blocks[static_cast<std::size_t>(index)]->LongEndTime;
}

double BlockManager::GetBlockTime(int index) const {
  return ValidIndex(index) ? blocks[static_cast<std::size_t>(index)]->BlockTime : -1.0;
}

float BlockManager::GetBlockZValue(int index) const {
  return ValidIndex(index) ? blocks[static_cast<std::size_t>(index)]->ZValue : -1.0f;
}

pawbeat::BlockType BlockManager::GetBlockType(int index) const {
  return ValidIndex(index) ? blocks[static_cast<std::size_t>(index)]->BlockType : BlockType::PointBlock;
}

std::intptr_t BlockManager::GetColliderInstanceID(int index) const {
  return ValidIndex(index) ? blocks[static_cast<std::size_t>(index)]->ColliderInstanceID : 0;
}

const engine::BoxCollider* BlockManager::GetCollider(int index) const {
  return ValidIndex(index) ? blocks[static_cast<std::size_t>(index)]->collider : nullptr;
}

// A bad index gives the origin, which is also a possible place, so the result alone does not
// reveal a missing tile.
glm::vec3 BlockManager::GetBlockPos(int index) const {
  return ValidIndex(index) ? blocks[static_cast<std::size_t>(index)]->Position() : glm::vec3(0.0f);
}

}  // namespace pawbeat
