#pragma once
// One tile of the track: a pooled object placed from one beat-map row (short tiles) or an opening and a closing
// row (long and slide tiles). It waits 250 units beyond its place until the track brings it in, glides into
// place, sweeps sideways when it is a moving tile, reacts to the ball's landing and can be sent one pass further
// down the track for the daily challenge. All short tiles share one material and all long tiles another, so a
// palette step recolours the whole track at once.

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/PropertyBlock.h"
#include "engine/tween/Tween.h"
#include "game/config/PoolType.h"
#include "game/config/SongConfig.h"
#include "game/gameplay/BlockType.h"

namespace engine {
class BoxCollider;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace pawbeat {

class BlockBase {
 public:
  static constexpr float kPerfectRange = 0.6f;
  static constexpr float kGlideSeconds = 1.2f;
  static constexpr float kFadeSeconds = 0.25f;
  static constexpr float kMoveLimit = 1.5f;
  static constexpr float kMoveSpeed = 2.0f;

  // A short tile (kinds 1, 3, 4, 5, 7). `length` is not used.
  BlockBase(const SongConfig& config, int sceneId, float length, pawbeat::BlockType type);
  // A long or slide tile (kinds 2, 6) from its opening row to its closing row. `length` is not used.
  BlockBase(const SongConfig& startConfig, const SongConfig& endConfig, int sceneId, float length,
            pawbeat::BlockType type);
  ~BlockBase();
  BlockBase(const BlockBase&) = delete;
  BlockBase& operator=(const BlockBase&) = delete;

  // Brings the tile in: a 1.2 s out-circular glide to its place, then `moveDoneCallBack`. Nothing when it is
  // already in place or on its way.
  void MoveBlock();
  // One frame of the side-to-side sweep (moving tiles while they move).
  void OnUpdate(float deltaTime);
  // The ball landed at `playerPos`: perfect within 0.6 of the tile's centre, else good.
  void HitBlock(const glm::vec3& playerPos);
  // The ball slides on this tile at `pos`.
  void UpdatePlayerPos(const glm::vec3& pos);
  // One pass further along z by `zValue`, waiting out of sight again.
  void UpdateBlockBase(float zValue);
  // Stops every motion and stands at x = 0 on the tile's place (revive).
  void ResetMiddlePos();
  // Parks at the hiding point.
  void ResetBlock();
  void Dispose();

  // Recolours every tile with colour row `index`.
  static void ChangeBlockColor(int index);
  // The pool a tile of `type` takes in scene `sceneId`.
  static PoolType PoolTypeFor(int sceneId, pawbeat::BlockType type);

  glm::vec3 Position() const;

  engine::GameObject* blockObj = nullptr;
  engine::Transform* BlockTrans = nullptr;
  PoolType objType = PoolType::Block;
  pawbeat::BlockType BlockType = pawbeat::BlockType::DefaultBlock;
  double BlockTime = 0.0;  // seconds on the song clock, as every time compared with it
  double LongEndTime = 0.0;
  double DisTime = 0.0;
  float ZValue = 0.0f;
  glm::vec3 OriginPos{0.0f};
  float targetValue = 0.0f;
  bool TargetState = false;
  bool PointState = true;
  std::string effectType;
  // Identity of the first box collider in the tile; the ball's ground test compares against it.
  std::intptr_t ColliderInstanceID = 0;
  engine::BoxCollider* collider = nullptr;
  engine::MeshRenderer* blockRender = nullptr;
  std::vector<engine::MeshRenderer*> fadeRenders;  // the slab and its markers: what a perfect landing fades
  engine::PropertyBlock propertyBlock;
  engine::Tween colorTweener;
  engine::Sequence blockSequence;
  bool startMove = false;
  bool trackedMoving = false;  // listed among the track's moving tiles of this frame
  float limitValue = kMoveLimit;
  float moveSpeed = kMoveSpeed;
  int moveSign = 1;
  int directionSign = 1;
  engine::GameObject* progressObj = nullptr;
  engine::Transform* progressEndTrans = nullptr;
  float progressStartValue = 0.0f;
  std::function<void()> moveDoneCallBack;
  double delayTime = 0.2;
  float blockScale = 1.0f;
  float FogBlockScale = 1.0f;

  static inline engine::MaterialPtr blockMat;
  static inline engine::MaterialPtr longBlockMat;
  static inline int HitCount = 0;

 private:
  // Steps shared by both constructors: pool, place, collider, scale and name.
  void TakeObject(const SongConfig& config, int sceneId);
  void PlaceOnPath();
  void ShowChild(const char* name, bool show);
  void ApplyAlpha(float alpha);
  void SetupLongBlock(int sceneId);
};

}  // namespace pawbeat
