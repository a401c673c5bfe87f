#include "game/presentation/GamePoolManager.h"

#include <glm/geometric.hpp>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/Common.h"
#include "game/core/GameCommons.h"
#include "game/core/GameTools.h"
#include "game/presentation/TrackMaterials.h"

namespace pawbeat {
namespace {

constexpr std::size_t kObjectPoolCapacity = 20;
constexpr std::size_t kEffectPoolCapacity = 10;
constexpr const char* kNoTemplate = "the poolClassConfig is null==========";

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

void DestroyAll(std::vector<engine::GameObject*>& objects) {
  for (engine::GameObject* object : objects) {
    if (object) engine::GameObject::DestroyImmediate(object);
  }
  objects.clear();
}

}  // namespace

void GamePoolManager::Init() {
  poolDic.clear();
  effectDic.clear();
  poolSeen_.clear();
  effectSeen_.clear();
  poolConfig = PoolConfigAsset::Instance();
  RegisterTrackMaterials();
}

bool GamePoolManager::IsAtHidePos(const engine::GameObject* object) {
  glm::vec3 offset = object->GetTransform()->Position() - Common::HidePos;
  return glm::dot(offset, offset) <= kHideSqrDistance;
}

// No transform is ever stamped with this.
constexpr std::uint64_t kNotSeen = static_cast<std::uint64_t>(-1);

void GamePoolManager::ForgetSeenIfHideMoved() {
  if (seenHidePos_ == Common::HidePos) return;
  poolSeen_.clear();
  effectSeen_.clear();
  seenHidePos_ = Common::HidePos;
}

std::size_t GamePoolManager::FirstFree(const std::vector<engine::GameObject*>& objects,
                                       std::vector<std::uint64_t>& seen, bool inactiveIsFree) {
  seen.resize(objects.size(), kNotSeen);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const engine::GameObject* object = objects[i];
    if (inactiveIsFree && !object->ActiveSelf()) return i;
    const engine::Transform* trans = object->GetTransform();
    if (seen[i] == trans->WorldStamp()) continue;  // still where it was found in use
    if (IsAtHidePos(object)) {
      seen[i] = kNotSeen;
      return i;
    }
    seen[i] = trans->WorldStamp();
  }
  return objects.size();
}

engine::GameObject* GamePoolManager::GetObjByPoolType(PoolType poolType) {
  const PoolClassConfig* config = poolConfig ? poolConfig->GetConfigByType(poolType) : nullptr;
  if (!config) {
    engine::Log::Error(kNoTemplate);
    return nullptr;
  }
  ForgetSeenIfHideMoved();
  auto found = poolDic.find(poolType);
  if (found != poolDic.end()) {
    std::size_t i = FirstFree(found->second, poolSeen_[poolType], true);
    if (i < found->second.size()) {
      engine::GameObject* object = found->second[i];
      object->SetActive(true);
      return object;
    }
  }
  engine::GameObject* created = CreateParked(config->templatePath, GameCommons::BlockParent);
  if (!created) return nullptr;
  auto& list = poolDic[poolType];
  if (list.empty()) list.reserve(kObjectPoolCapacity);
  list.push_back(created);
  return created;
}

engine::GameObject* GamePoolManager::GetEffectObjByType(EffectPoolType effectPoolType) {
  const PoolEffectConfig* config = poolConfig ? poolConfig->GetConfigByType(effectPoolType) : nullptr;
  if (!config) {
    engine::Log::Error(kNoTemplate);
    return nullptr;
  }
  ForgetSeenIfHideMoved();
  auto found = effectDic.find(effectPoolType);
  if (found != effectDic.end()) {
    std::size_t i = FirstFree(found->second, effectSeen_[effectPoolType], false);
    if (i < found->second.size()) return found->second[i];
  }
  engine::GameObject* created = CreateParked(config->templatePath, GameCommons::EffectTrans);
  if (!created) return nullptr;
  auto& list = effectDic[effectPoolType];
  if (list.empty()) list.reserve(kEffectPoolCapacity);
  list.push_back(created);
  return created;
}

void GamePoolManager::DestroyPool(PoolType poolType) {
  auto found = poolDic.find(poolType);
  if (found == poolDic.end()) return;
  DestroyAll(found->second);
  poolDic.erase(found);
  poolSeen_.erase(poolType);
}

void GamePoolManager::DestroyPool(EffectPoolType effectPoolType) {
  auto found = effectDic.find(effectPoolType);
  if (found == effectDic.end()) return;
  DestroyAll(found->second);
  effectDic.erase(found);
  effectSeen_.erase(effectPoolType);
}

void GamePoolManager::DestroyBlockPool() {
  for (PoolType type : {PoolType::Block, PoolType::LongBlock, PoolType::Block2, PoolType::LongBlock2, PoolType::Block3,
                        PoolType::LongBlock3, PoolType::Block4, PoolType::LongBlock4}) {
    DestroyPool(type);
  }
}

int GamePoolManager::PoolSize(PoolType poolType) const {
  auto found = poolDic.find(poolType);
  return found == poolDic.end() ? 0 : static_cast<int>(found->second.size());
}

int GamePoolManager::PoolSize(EffectPoolType effectPoolType) const {
  auto found = effectDic.find(effectPoolType);
  return found == effectDic.end() ? 0 : static_cast<int>(found->second.size());
}

}  // namespace pawbeat
