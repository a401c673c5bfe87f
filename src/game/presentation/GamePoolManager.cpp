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
  poolConfig = PoolConfigAsset::Instance();
  RegisterTrackMaterials();
}

bool GamePoolManager::IsAtHidePos(const engine::GameObject* object) {
  glm::vec3 offset = object->GetTransform()->Position() - Common::HidePos;
  return glm::dot(offset, offset) <= kHideSqrDistance;
}

engine::GameObject* GamePoolManager::GetObjByPoolType(PoolType poolType) {
  const PoolClassConfig* config = poolConfig ? poolConfig->GetConfigByType(poolType) : nullptr;
  if (!config) {
    engine::Log::Error(kNoTemplate);
    return nullptr;
  }
  auto found = poolDic.find(poolType);
  if (found != poolDic.end()) {
    for (engine::GameObject* object : found->second) {
      if (!object->ActiveSelf() || IsAtHidePos(object)) {
        object->SetActive(true);
        return object;
      }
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
  auto found = effectDic.find(effectPoolType);
  if (found != effectDic.end()) {
    for (engine::GameObject* object : found->second) {
      if (IsAtHidePos(object)) return object;
    }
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
}

void GamePoolManager::DestroyPool(EffectPoolType effectPoolType) {
  auto found = effectDic.find(effectPoolType);
  if (found == effectDic.end()) return;
  DestroyAll(found->second);
  effectDic.erase(found);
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
