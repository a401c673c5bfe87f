#pragma once
// The kinds of tile on the track, with the beat-map codes that make them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace pawbeat {

enum class BlockType : std::int32_t {
  DefaultBlock = 1,    // "c1": land and hop on
  LongBlock = 2,       // "d1" .. "d2": land and slide to its end
  TurnRoundBlock = 3,  // "c5": the next hop spins
  MoveBlock = 4,       // "c2": sweeps from side to side, at its x on its beat
  ColorBlock = 5,      // "c3": the palette steps on
  SlipLongBlock = 6,   // "e1" .. "e2": follows the ball sideways over a line of slide points
  TransferBlock = 7,   // "c4": no marker
  PointBlock = 8,      // never made by the track builder
};

// The kind a short-tile code makes ("c1".."c5"), or nullopt for any other code.
constexpr std::optional<BlockType> ShortBlockTypeOf(std::string_view code) {
  if (code == "c1") return BlockType::DefaultBlock;
  if (code == "c2") return BlockType::MoveBlock;
  if (code == "c3") return BlockType::ColorBlock;
  if (code == "c4") return BlockType::TransferBlock;
  if (code == "c5") return BlockType::TurnRoundBlock;
  return std::nullopt;
}

constexpr bool IsLongKind(BlockType type) { return type == BlockType::LongBlock || type == BlockType::SlipLongBlock; }

}  // namespace pawbeat
