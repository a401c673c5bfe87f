/*
 * Walks the rows of a beat map once, in order, and decides whether a track can be built from them.
 * At most one long or slide tile may be open at a time, so a single remembered row index is enough
 * to check nesting and closing. The first broken rule ends the check with a logged reason; the
 * tile count is tested last, once the pairs are known to match.
 */
#include "game/gameplay/BeatMapRules.h"

#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "game/gameplay/BlockType.h"

namespace pawbeat {
namespace {

std::string Describe(const SongConfig& row, std::size_t line) {
  char time[32];
  std::snprintf(time, sizeof time, "%g", static_cast<double>(row.time));
  return "row " + std::to_string(line + 1) + " (id " + std::to_string(row.id) + ", \"" + row.type + "\" at " + time +
         " s)";
}

bool Refuse(int songID, const std::string& what) {
  engine::Log::Error("the beat map of song " + std::to_string(songID) + " cannot be built: " + what);
  return false;
}

}  // namespace

// Counts a long or slide tile at its closing row, so "d1", "d3", "d2" adds one for the "d2".
// Pairing is not checked here; Check counts after its own pass.
int BeatMapRules::CountTiles(const std::vector<SongConfig>& rows) {
  int tiles = 0;
  for (const SongConfig& row : rows) {
    if (ShortBlockTypeOf(row.type) || row.type == "d2" || row.type == "e2") ++tiles;
  }
  return tiles;
}

bool BeatMapRules::Check(int songID, const std::vector<SongConfig>& rows, bool daily) {
  if (rows.empty()) return Refuse(songID, "it has no rows");
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t open = kNone;  // line of the open "d1" or "e1"
  for (std::size_t line = 0; line < rows.size(); ++line) {
    const std::string& type = rows[line].type;
    if (type == "d1" || type == "e1") {
      if (open != kNone) {
        return Refuse(songID,
                      Describe(rows[line], line) + " opens inside the tile opened at " + Describe(rows[open], open));
      }
      open = line;
    } else if (type == "d2" || type == "e2") {
      const char* opener = type == "d2" ? "d1" : "e1";
      // The kNone test must come first: kNone is the largest size_t and would index far outside
      // rows.
      if (open == kNone || rows[open].type != opener) {
        return Refuse(songID, Describe(rows[line], line) + " closes no open \"" + opener + "\"");
      }
      open = kNone;
    } else if (type == "d3") {
      if (open == kNone || rows[open].type != "d1") {
        return Refuse(songID, Describe(rows[line], line) + " lies on no open \"d1\"");
      }
    }
  }
  if (open != kNone) return Refuse(songID, Describe(rows[open], open) + " is never closed");
  int tiles = CountTiles(rows);
  if (tiles == 0) return Refuse(songID, "it makes no tile");
  // With kDailyMinTiles at 9, a daily map of 8 tiles is refused and one of 9 passes.
  if (daily && tiles < kDailyMinTiles) {
    return Refuse(songID, "the daily challenge needs at least " + std::to_string(kDailyMinTiles) + " tiles, it has " +
                              std::to_string(tiles) + " (last " + Describe(rows.back(), rows.size() - 1) + ")");
  }
  return true;
}

}  // namespace pawbeat
