/*
 * Ties each kind of pooled object or effect to a fixed number and a spelling, so configuration can
 * name it either way. Objects and effects are separate enums whose numbers overlap, and the
 * distinct types select between the two GetConfigByType overloads of PoolConfigAsset. A new kind
 * needs an enumerator, a row in the matching name table and a larger size for that table.
 */
#pragma once
// The kinds of pooled objects and pooled effects. Their values are stored in the pool configuration asset, so
// they never change.

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/config/EnumNames.h"

namespace pawbeat {

enum class PoolType : std::int32_t {
  None = 0,
  Block = 1,
  LongBlock = 2,
  PointBlock = 3,
  Diamond = 4,
  UIDiamond = 5,
  UIStar = 6,
  PointEndLine = 7,
  // The numbered variants interleave: for n from 2 to 4, Block n is 2n + 4 and LongBlock n is 2n +
  // 5, so n = 3 gives 10 and 11. The unnumbered pair, 1 and 2, does not follow this.
  Block2 = 8,
  LongBlock2 = 9,
  Block3 = 10,
  LongBlock3 = 11,
  Block4 = 12,
  LongBlock4 = 13,
  VibratePoint = 14,
  Cake = 15,
};

enum class EffectPoolType : std::int32_t {
  None = 0,
  BlockEffect = 1,
  BallEffect = 2,
  BlockColorEffect = 3,
  BlockPrefectEffect = 4,
  LongBlockEffect = 5,
  RoadLightEffect = 6,
  TransferEffect = 7,
  CelebrateEffect = 8,
  BlockNewEffect = 9,
  LongBlockNewEffect = 10,
  DieBlockEffect = 11,
  CoinEffect = 12,
  FlyEffect = 13,
};

// The size must equal the row count: an extra row does not compile, while a missing one leaves an
// entry of value 0 with an empty name, which ValueOf would match to empty text.
inline constexpr EnumNameTable<PoolType, 16> kPoolTypeNames{{
    {PoolType::None, "None"},
    {PoolType::Block, "Block"},
    {PoolType::LongBlock, "LongBlock"},
    {PoolType::PointBlock, "PointBlock"},
    {PoolType::Diamond, "Diamond"},
    {PoolType::UIDiamond, "UIDiamond"},
    {PoolType::UIStar, "UIStar"},
    {PoolType::PointEndLine, "PointEndLine"},
    {PoolType::Block2, "Block2"},
    {PoolType::LongBlock2, "LongBlock2"},
    {PoolType::Block3, "Block3"},
    {PoolType::LongBlock3, "LongBlock3"},
    {PoolType::Block4, "Block4"},
    {PoolType::LongBlock4, "LongBlock4"},
    {PoolType::VibratePoint, "VibratePoint"},
    {PoolType::Cake, "Cake"},
}};

inline constexpr EnumNameTable<EffectPoolType, 14> kEffectPoolTypeNames{{
    {EffectPoolType::None, "None"},
    {EffectPoolType::BlockEffect, "BlockEffect"},
    {EffectPoolType::BallEffect, "BallEffect"},
    {EffectPoolType::BlockColorEffect, "BlockColorEffect"},
    {EffectPoolType::BlockPrefectEffect, "BlockPrefectEffect"},
    {EffectPoolType::LongBlockEffect, "LongBlockEffect"},
    {EffectPoolType::RoadLightEffect, "RoadLightEffect"},
    {EffectPoolType::TransferEffect, "TransferEffect"},
    {EffectPoolType::CelebrateEffect, "CelebrateEffect"},
    {EffectPoolType::BlockNewEffect, "BlockNewEffect"},
    {EffectPoolType::LongBlockNewEffect, "LongBlockNewEffect"},
    {EffectPoolType::DieBlockEffect, "DieBlockEffect"},
    {EffectPoolType::CoinEffect, "CoinEffect"},
    {EffectPoolType::FlyEffect, "FlyEffect"},
}};

// Empty for a value without a row, such as 16.
constexpr std::string_view PoolTypeName(PoolType type) { return NameOf(kPoolTypeNames, type); }
constexpr std::string_view EffectPoolTypeName(EffectPoolType type) { return NameOf(kEffectPoolTypeNames, type); }

}  // namespace pawbeat
