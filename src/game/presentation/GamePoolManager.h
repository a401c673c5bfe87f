#pragma once
// Pools of tiles, items, reward icons and effect objects. Each kind keeps every object ever made from its template
// and hands out a free one before making another. There is no release call: an object is free again once it is
// parked at Common.HidePos (within 2 units), or, for object pools only, once it is deactivated.

#include <cstddef>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/scene/ChangeLog.h"
#include "game/config/PoolConfigAsset.h"
#include "game/config/PoolType.h"
#include "game/core/Singleton.h"

namespace engine {
class GameObject;
}

namespace pawbeat {

class GamePoolManager : public Singleton<GamePoolManager> {
 public:
  static constexpr float kHideSqrDistance = 4.0f;

  void Init() override;

  // A free or new object of the kind, active, parked under the track root; nullptr when the kind has no
  // template entry ("the poolClassConfig is null==========") or its template does not load.
  engine::GameObject* GetObjByPoolType(PoolType poolType);
  // A free or new effect object, parked under the effects root; only objects at the hiding point count as free
  // and a reused one keeps its activity.
  engine::GameObject* GetEffectObjByType(EffectPoolType effectPoolType);

  // Destroys every object of the pool at once and removes the pool; nothing when there is none.
  void DestroyPool(PoolType poolType);
  void DestroyPool(EffectPoolType effectPoolType);
  // The pools of every tile kind of every scenery.
  void DestroyBlockPool();
  // The same, except the kinds in `keep`.
  void DestroyBlockPoolsExcept(std::initializer_list<PoolType> keep);
  // Whether the kind is a tile of some scenery.
  static bool IsBlockPool(PoolType poolType);

  // Objects a pool holds (0 when it does not exist).
  int PoolSize(PoolType poolType) const;
  int PoolSize(EffectPoolType effectPoolType) const;

  // Whether an object counts as parked at the hiding point.
  static bool IsAtHidePos(const engine::GameObject* object);

  std::map<PoolType, std::vector<engine::GameObject*>> poolDic;
  std::map<EffectPoolType, std::vector<engine::GameObject*>> effectDic;
  const PoolConfigAsset* poolConfig = nullptr;

 private:
  // What a pool knows between requests: the objects that may be free (every other one was found in use and has
  // neither moved nor been switched off since, as its change log says). A build of thousands of tiles then
  // checks only the tiles that moved instead of every tile for every new one.
  struct Watch {
    std::shared_ptr<engine::ChangeLog> log;
    std::set<std::size_t> maybeFree;
  };
  // Index of the first free object in list order, or objects.size().
  static std::size_t FirstFree(const std::vector<engine::GameObject*>& objects, Watch& watch, bool inactiveIsFree);
  static void Adopt(std::vector<engine::GameObject*>& objects, engine::GameObject* created, Watch& watch);
  void ForgetWatchesIfHideMoved();
  std::map<PoolType, Watch> poolWatch_;
  std::map<EffectPoolType, Watch> effectWatch_;
  glm::vec3 watchedHidePos_{0.0f};
};

}  // namespace pawbeat
