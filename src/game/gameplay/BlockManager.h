#pragma once
// Turns one song's beat map into the track: the tiles in landing order plus the items along it (slide points and
// end lines, vibration points, daily-challenge cakes, the end-of-song diamonds). During a run it answers the ball
// controller's timing questions, brings tiles in before their beat, moves moving tiles, checks item pick-ups,
// steps the palette on colour tiles, lights the road during a perfect streak and, in the daily challenge,
// recycles passed tiles so the song can be played again further down the track.

#include <deque>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <stack>
#include <vector>

#include "game/config/SongConfig.h"
#include "game/core/Singleton.h"
#include "game/gameplay/BlockBase.h"
#include "game/gameplay/BlockScene.h"
#include "game/gameplay/ItemBase.h"

namespace engine {
class BoxCollider;
}

namespace pawbeat {

class BlockManager : public Singleton<BlockManager> {
 public:
  static constexpr float kBallPointRange = 1.0f;
  static constexpr float kVibratePointRange = 0.05f;
  static constexpr float kCakeRange = 0.25f;
  static constexpr float kPassedDistance = 5.0f;
  // Items whose least z is further than this ahead of the ball are out of every pick-up range.
  static constexpr float kItemReach = 1.0f;
  static constexpr int kCakeCount = 8;
  static constexpr int kPerfectGlowAbove = 4;

  void Init() override;
  void Dispose() override {
    GameEnd();
    DestroyPools();
  }

  // --- building and teardown ---
  // Builds the track of song `id`. False (one error line, empty track) when the song, its beat map or the map's
  // building rules fail.
  bool LoadConfigByID(int id);
  // Builds the track of `rows` directly, at `speed` units a second in scenery `sceneId` (4 in the daily
  // challenge); `songID` only names the map in error lines. Same result as LoadConfigByID.
  bool LoadBeatMap(int songID, const std::vector<SongConfig>& rows, float speed, int sceneId);
  // Disposes the whole track: its tiles and items are parked in their pools for the next track, which then makes
  // no object of its own unless it is longer (or of another scenery).
  void GameEnd();
  // Destroys the pools of every tile and item kind, the objects of a track that will not come back.
  void DestroyPools();
  // Destroys every cached scenery but the current one.
  void DisposeBlockScene();

  // --- queries (index: position in `blocks`) ---
  double GetDisTime(int index, bool endless);
  double GetLongStartDisTime(int index, bool endless);
  double GetLongEndDisTime(int index, bool endless);
  double GetLongEndTime(int index);
  double GetBlockTime(int index) const;
  float GetBlockZValue(int index) const;
  pawbeat::BlockType GetBlockType(int index) const;
  std::intptr_t GetColliderInstanceID(int index) const;
  // The tile's collider, or nullptr (no such tile, or none).
  const engine::BoxCollider* GetCollider(int index) const;
  glm::vec3 GetBlockPos(int index) const;

  // --- during a run ---
  // Brings in the tiles whose beat is at most 3 s ahead of `curTime`; `index` is the tile the ball heads for.
  void MoveBlock(int index, double curTime, bool endless);
  // The ball landed on tile `index` at `pos`; `endlessTimes` counts the daily challenge's passes from 1.
  void HitBlock(int index, const glm::vec3& pos, int endlessTimes, bool endless);
  void UpdatePlayerPos(int index, const glm::vec3& pos);
  // Every frame of a run: the scenery follows, then OnUpdate.
  void UpdateScenePos(float left, const glm::vec3& playerPos);
  // Moving tiles, item pick-ups, spins.
  void OnUpdate(const glm::vec3& playerPos);
  // On revive: tiles index .. index + 4 back to x = 0.
  void ResetBlockPos(int index);

  void GenerateDiamond();
  void MoveBallPoint();
  void UpdateBallPointTarget();

  std::vector<std::unique_ptr<BlockBase>> blocks;
  int BlockLength = 0;
  std::vector<std::unique_ptr<ItemBase>> items;
  std::vector<std::unique_ptr<ItemBase>> ballItemList;
  std::deque<int> ballIndexQueue;
  std::vector<std::unique_ptr<ItemBase>> vibrateItemList;
  std::deque<SongConfig> vibrateQueue;
  std::vector<std::unique_ptr<ItemBase>> cakeItemList;
  std::stack<SongConfig> configStack;
  std::stack<int> indexStack;
  std::vector<int> moveList;
  // Tile index of every cake, in cakeItemList order.
  std::vector<int> cakeBlockIndex;
  double TotalLength = 0.0;
  double LastBlockTime = 0.0;
  float lastDisValue = 0.0f;
  std::map<int, std::unique_ptr<BlockScene>> sceneDic;
  BlockScene* curBlockScene = nullptr;
  int curSceneId = 0;
  int ColorIndex = 0;
  int MoveIndex = 0;
  int SongID = 0;

  float checkDis = kBallPointRange;
  int moveCount = 5;
  int reviveCount = 5;
  int DiamondCount = 30;

 private:
  bool BuildTrack(int songID, const std::vector<SongConfig>& rows, float speed, int sceneId, bool checkRules);
  bool BuildRows(const std::vector<SongConfig>& rows, int sceneId);
  void PlaceCakes();
  // End of the track for the three timing queries: -1, re-arming the items in endless mode.
  bool AtTrackEnd(int index, bool endless);
  bool ValidIndex(int index) const;
  void Recycle(int index);

  // Beats are in landing order, so bringing tiles in may stop at the first one beyond the look-ahead.
  bool beatsInOrder = true;
  // The items were moved on to the next pass; set again only after a landing of that pass.
  bool itemsRearmed = false;
  float lastPlayerZ = 0.0f;
  bool hasLastPlayerZ = false;

  // A list of items along the track with the least z each can have (a slide point waits beyond its place and
  // glides down to it, a vibration point rides its tile, which does the same): a frame checks only the items from
  // the first one not yet taken up to those the ball can reach, not the whole map.
  struct ItemWindow {
    std::vector<float> leastZ;
    std::size_t from = 0;
    bool ordered = true;  // leastZ never falls, so the first item out of reach ends the scan
    void Clear() {
      leastZ.clear();
      from = 0;
      ordered = true;
    }
    void Seal();
    void MoveOn(float distance);
  };
  template <typename Check>
  void ScanItems(std::vector<std::unique_ptr<ItemBase>>& list, ItemWindow& window, float ballZ, Check check);
  ItemWindow ballItemWindow_;
  ItemWindow vibrateItemWindow_;
  // Indices of the moving tiles brought in and not yet stopped (hit or re-centred): the only ones a frame moves.
  std::vector<int> movingNow_;
  void TrackMoving(int index);
};

}  // namespace pawbeat
