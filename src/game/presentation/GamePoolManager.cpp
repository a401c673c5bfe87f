/*
 * Serves pooled objects by finding one that has become free or building a new one from its
 * template. A request looks up the kind's template, throws away stale watches if the hiding point
 * has moved, then has FirstFree search the pool; if that finds nothing, CreateParked builds an
 * object and Adopt appends it. Object pools and effect pools run on the same helpers and differ in
 * what counts as free. Watches refer to objects by their index in the pool's list, so a list and
 * its watch have to grow and disappear together.
 */
#include "game/presentation/GamePoolManager.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/Common.h"
#include "game/core/GameCommons.h"
#include "game/core/GameTools.h"
#include "game/presentation/TrackMaterials.h"

namespace pawbeat {
namespace {

// Initial reservations, not limits: a pool that outgrows them keeps growing.
constexpr std::size_t kObjectPoolCapacity = 20;
constexpr std::size_t kEffectPoolCapacity = 10;
constexpr const char* kNoTemplate = "the poolClassConfig is null==========";
// Tile kinds of every scenery, in the order their pools are destroyed.
constexpr PoolType kBlockPools[] = {PoolType::Block,  PoolType::LongBlock,  PoolType::Block2, PoolType::LongBlock2,
                                    PoolType::Block3, PoolType::LongBlock3, PoolType::Block4, PoolType::LongBlock4};

// A new pooled object: made from the template under `root`, waiting at the hiding point, upright as it stands in
// the world, scale 1. The caller places it.
engine::GameObject* CreateParked(const std::string& templatePath, engine::Transform* root) {
  engine::GameObject* object = GameTools::ResourceLoad(templatePath, root);
  if (!object) return nullptr;
  engine::Transform* trans = object->GetTransform();
  trans->SetLocalPosition(Common::HidePos);
  trans->SetLocalRotation(trans->Rotation());
  trans->SetLocalScale(glm::vec3(1.0f));
  return object;
}

// All at once: the track root's list of children is swept once, however many thousands of objects go.
void DestroyAll(std::vector<engine::GameObject*>& objects) {
  // The pointers dangle after this call, so the list is emptied straight away.
  engine::GameObject::DestroyImmediate(objects);
  objects.clear();
}

}  // namespace

void GamePoolManager::Init() {
  // Forgets the pools without destroying their objects; DestroyPool is what does that.
  poolDic.clear();
  effectDic.clear();
  poolWatch_.clear();
  effectWatch_.clear();
  poolConfig = PoolConfigAsset::Instance();
  RegisterTrackMaterials();
}

bool GamePoolManager::IsAtHidePos(const engine::GameObject* object) {
  glm::vec3 offset = object->GetTransform()->Position() - Common::HidePos;
  // Compares squared lengths, which saves a root: an offset of (1, 1, 1) gives 3 and counts as
  // parked, (2, 1, 0) gives 5 and does not. The position is the world one, so moving a parent can
  // also park or unpark an object.
  return glm::dot(offset, offset) <= kHideSqrDistance;
}

// An object dropped from a watch as in use could lie at the new hiding point without having moved
// itself, and no log entry would bring it back. Clearing the watches makes the next search check
// every object again.
void GamePoolManager::ForgetWatchesIfHideMoved() {
  if (watchedHidePos_ == Common::HidePos) return;
  poolWatch_.clear();
  effectWatch_.clear();
  watchedHidePos_ = Common::HidePos;
}

// Looks through the candidates in ascending index order and drops those found in use. The free one
// it returns stays a candidate, since the caller may not have moved it yet. With candidates {0, 3,
// 5}, 0 in use and 3 parked, it returns 3 and leaves {3, 5}.
std::size_t GamePoolManager::FirstFree(const std::vector<engine::GameObject*>& objects, Watch& watch,
                                       bool inactiveIsFree) {
  if (!watch.log || watch.log->noted.size() != objects.size()) {
    // A new watch (or the list changed behind the pool's back): every object may be free.
    watch.log = std::make_shared<engine::ChangeLog>();
    watch.log->noted.assign(objects.size(), 0);
    watch.maybeFree.clear();
    for (std::size_t i = 0; i < objects.size(); ++i) {
      objects[i]->WatchChanges(watch.log, i);
      watch.maybeFree.insert(watch.maybeFree.end(), i);
    }
  }
  // Has to come before the scan, so that objects changed since the last request are candidates
  // again; the set absorbs repeated tags.
  watch.log->Drain([&watch](std::size_t tag) { watch.maybeFree.insert(tag); });
  for (auto it = watch.maybeFree.begin(); it != watch.maybeFree.end();) {
    const engine::GameObject* object = objects[*it];
    if ((inactiveIsFree && !object->ActiveSelf()) || IsAtHidePos(object)) return *it;
    // In use, and its placement was just read: it comes back here through the log once it moves.
    it = watch.maybeFree.erase(it);
  }
  return objects.size();
}

void GamePoolManager::Adopt(std::vector<engine::GameObject*>& objects, engine::GameObject* created, Watch& watch) {
  // Taken before the push, so it is both the new object's index and the size the log must have to
  // be in step with the list. A pool's first object finds no log yet and leaves here early.
  std::size_t tag = objects.size();
  objects.push_back(created);
  if (!watch.log || watch.log->noted.size() != tag) return;  // the next request rebuilds the watch
  watch.log->noted.push_back(0);
  created->WatchChanges(watch.log, tag);
  // Its caller places it next, possibly without a change the log would see: check it at the next request.
  watch.maybeFree.insert(watch.maybeFree.end(), tag);
}

// A reused object is switched on but not moved. The caller must place it away from the hiding
// point before asking for the same kind again, or the next request can hand out the same object.
engine::GameObject* GamePoolManager::GetObjByPoolType(PoolType poolType) {
  const PoolClassConfig* config = poolConfig ? poolConfig->GetConfigByType(poolType) : nullptr;
  if (!config) {
    engine::Log::Error(kNoTemplate);
    return nullptr;
  }
  ForgetWatchesIfHideMoved();
  auto found = poolDic.find(poolType);
  if (found != poolDic.end()) {
    std::size_t i = FirstFree(found->second, poolWatch_[poolType], true);
    if (i < found->second.size()) {
      engine::GameObject* object = found->second[i];
      object->SetActive(true);
      return object;
    }
  }
  engine::GameObject* created = CreateParked(config->templatePath, GameCommons::BlockParent);
  // Leaving before the map is touched means a template that fails to load creates no empty pool.
  if (!created) return nullptr;
  auto& list = poolDic[poolType];
  if (list.empty()) list.reserve(kObjectPoolCapacity);
  Adopt(list, created, poolWatch_[poolType]);
  return created;
}

engine::GameObject* GamePoolManager::GetEffectObjByType(EffectPoolType effectPoolType) {
  const PoolEffectConfig* config = poolConfig ? poolConfig->GetConfigByType(effectPoolType) : nullptr;
  if (!config) {
    engine::Log::Error(kNoTemplate);
    return nullptr;
  }
  ForgetWatchesIfHideMoved();
  auto found = effectDic.find(effectPoolType);
  if (found != effectDic.end()) {
    // With false, an effect object that is switched off away from the hiding point still counts as
    // in use.
    std::size_t i = FirstFree(found->second, effectWatch_[effectPoolType], false);
    if (i < found->second.size()) return found->second[i];
  }
  engine::GameObject* created = CreateParked(config->templatePath, GameCommons::EffectTrans);
  if (!created) return nullptr;
  auto& list = effectDic[effectPoolType];
  if (list.empty()) list.reserve(kEffectPoolCapacity);
  Adopt(list, created, effectWatch_[effectPoolType]);
  return created;
}

void GamePoolManager::DestroyPool(PoolType poolType) {
  auto found = poolDic.find(poolType);
  if (found == poolDic.end()) return;
  DestroyAll(found->second);
  poolDic.erase(found);
  // The watch must go with its list. If a later pool of this kind grew to the old log's size, the
  // size check in FirstFree would accept a watch that follows none of the new objects.
  poolWatch_.erase(poolType);
}

void GamePoolManager::DestroyPool(EffectPoolType effectPoolType) {
  auto found = effectDic.find(effectPoolType);
  if (found == effectDic.end()) return;
  DestroyAll(found->second);
  effectDic.erase(found);
  effectWatch_.erase(effectPoolType);
}

void GamePoolManager::DestroyBlockPool() { DestroyBlockPoolsExcept({}); }

// Kinds in the keep list that are not tile kinds have no effect, because the loop runs over the
// tile kinds alone.
void GamePoolManager::DestroyBlockPoolsExcept(std::initializer_list<PoolType> keep) {
  for (PoolType type : kBlockPools) {
    if (std::find(keep.begin(), keep.end(), type) == keep.end()) DestroyPool(type);
  }
}

bool GamePoolManager::IsBlockPool(PoolType poolType) {
  return std::find(std::begin(kBlockPools), std::end(kBlockPools), poolType) != std::end(kBlockPools);
}

// Counts objects in use as well as free ones.
int GamePoolManager::PoolSize(PoolType poolType) const {
  auto found = poolDic.find(poolType);
  return found == poolDic.end() ? 0 : static_cast<int>(found->second.size());
}

int GamePoolManager::PoolSize(EffectPoolType effectPoolType) const {
  auto found = effectDic.find(effectPoolType);
  return found == effectDic.end() ? 0 : static_cast<int>(found->second.size());
}

}  // namespace pawbeat
