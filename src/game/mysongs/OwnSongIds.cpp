#include "game/mysongs/OwnSongIds.h"

#include <cstdint>

namespace pawbeat {
namespace {

// The first 15 hex digits as a number; a non-hex digit counts as 0 (the caller hands real MD5 texts).
std::uint64_t HashValue(std::string_view md5Hex, std::size_t from) {
  std::uint64_t value = 0;
  for (std::size_t i = from; i < md5Hex.size() && i < from + 15; ++i) {
    const char c = md5Hex[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : 0;
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  return value;
}

}  // namespace

int OwnSongBaseId(std::string_view md5Hex, const std::function<bool(int base)>& takenByOther) {
  std::uint64_t slot = HashValue(md5Hex, 0) % kOwnSongSlots;
  for (int tries = 0; tries < kOwnSongSlots; ++tries) {
    const int base = kOwnSongIdFirst + static_cast<int>(slot) * kOwnSongLevels;
    if (!takenByOther || !takenByOther(base)) return base;
    slot = (slot + 1) % kOwnSongSlots;
  }
  return kOwnSongIdFirst;  // not reached: a player never has 700 million songs
}

int OwnSongPick(std::string_view md5Hex, int salt, int count) {
  if (count <= 0) return 0;
  // The back half of the hash, so the scenery does not follow the id.
  return static_cast<int>((HashValue(md5Hex, 16) + static_cast<std::uint64_t>(salt) * 7919u) %
                          static_cast<std::uint64_t>(count));
}

}  // namespace pawbeat
