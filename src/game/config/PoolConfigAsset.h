#pragma once
// The templates behind the object and effect pools, resource "Config/PoolConfig" (JSON):
//   { "configArr": [ { "poolType": "Block", "templatePath": "Prefab/Block" }, ... ],
//     "effectArr": [ { "effectType": "BallEffect", "templatePath": "Prefab/Effect/BallEffect" }, ... ] }
// Types are written by name or by value. Loaded on first use and kept; GameReset drops it.

#include <memory>
#include <string>
#include <vector>

#include "game/config/PoolType.h"

namespace pawbeat {

struct PoolClassConfig {
  PoolType poolType = PoolType::None;
  std::string templatePath;
};

struct PoolEffectConfig {
  EffectPoolType effectType = EffectPoolType::None;
  std::string templatePath;
};

class PoolConfigAsset {
 public:
  static constexpr const char* kPath = "Config/PoolConfig";

  static inline std::unique_ptr<PoolConfigAsset> instance;
  std::vector<PoolClassConfig> configArr;
  std::vector<PoolEffectConfig> effectArr;

  static PoolConfigAsset* Instance();
  // Reads the asset at `path`; a missing or broken asset is logged and gives empty arrays.
  static std::unique_ptr<PoolConfigAsset> Load(const std::string& path);

  // The first entry of that type in array order, or nullptr (no log line: the pool manager reports it).
  const PoolClassConfig* GetConfigByType(PoolType type) const;
  const PoolEffectConfig* GetConfigByType(EffectPoolType type) const;
};

}  // namespace pawbeat
