/*
 * Turns the pool configuration JSON into two arrays, one for pooled objects and one for pooled
 * effects, and answers lookups by type with a linear search. Instance loads the asset on first
 * call and hands out a raw pointer owned by the static instance, so that pointer and the entries
 * reached through it end when the GameReset release runs. Load does not return null: entries
 * without a usable type are logged and skipped, and the others are kept.
 */
#include "game/config/PoolConfigAsset.h"

#include "game/config/AssetJson.h"
#include "game/core/GameReset.h"

namespace pawbeat {

PoolConfigAsset* PoolConfigAsset::Instance() {
  if (!instance) {
    // The static flag registers the release once per process, although the asset is loaded again
    // after each reset.
    static bool registered = (GameReset::RegisterRelease([] { instance.reset(); }), true);
    (void)registered;
    instance = Load(kPath);
  }
  return instance.get();
}

std::unique_ptr<PoolConfigAsset> PoolConfigAsset::Load(const std::string& path) {
  auto asset = std::make_unique<PoolConfigAsset>();
  auto document = asset::LoadDocument(path);
  // Instance stores this empty asset like any other, so a failed load is not tried again until a
  // reset.
  if (!document) return asset;

  nlohmann::json pools = asset::ArrayMember(*document, "configArr", path);
  for (std::size_t i = 0; i < pools.size(); ++i) {
    // An element that is not an object is handled like an unknown type, so EnumMember is only
    // asked about objects.
    auto type = pools[i].is_object() ? asset::EnumMember(pools[i], "poolType", kPoolTypeNames) : std::nullopt;
    if (!type) {
      asset::LogBadEntry(path, "configArr", i, "no known poolType");
      continue;
    }
    asset->configArr.push_back({*type, asset::TextMember(pools[i], "templatePath")});
  }

  nlohmann::json effects = asset::ArrayMember(*document, "effectArr", path);
  for (std::size_t i = 0; i < effects.size(); ++i) {
    auto type =
        effects[i].is_object() ? asset::EnumMember(effects[i], "effectType", kEffectPoolTypeNames) : std::nullopt;
    if (!type) {
      asset::LogBadEntry(path, "effectArr", i, "no known effectType");
      continue;
    }
    asset->effectArr.push_back({*type, asset::TextMember(effects[i], "templatePath")});
  }
  return asset;
}

const PoolClassConfig* PoolConfigAsset::GetConfigByType(PoolType type) const {
  for (const PoolClassConfig& config : configArr) {
    if (config.poolType == type) return &config;
  }
  return nullptr;
}

const PoolEffectConfig* PoolConfigAsset::GetConfigByType(EffectPoolType type) const {
  for (const PoolEffectConfig& config : effectArr) {
    if (config.effectType == type) return &config;
  }
  return nullptr;
}

}  // namespace pawbeat
